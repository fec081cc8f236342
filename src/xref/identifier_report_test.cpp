/*
 * Checks the report at two levels. The ReportText tests call write_report_text through report_of
 * and compare the captured bytes, which covers margins, page breaks, form feeds and the header.
 * The ReportRun tests call write_identifier_report on a headless machine and check where those
 * bytes go, what the screen shows and how the run ends. Both start mostly from two_file_run, so
 * kDefaultReport can serve for the text, the file and the printer alike. Expected texts are
 * written with \n and passed through crlf, because the output is in text mode.
 */
#include "xref/identifier_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "driver/program_driver.h"
#include "test_support.h"
#include "xref/xref_test_support.h"

namespace {

using K = IdentifierKind;

// Two sources of 42 lines together and four identifiers, as the sort
// leaves them at the top of the table.
ProgramState two_file_run() {
  ProgramState state;
  state.source_files.source_names = {"C:\\WORK\\MAIN.C", "C:\\WORK\\UTIL.C"};
  state.scan.total_lines = 42;
  put_identifier(state.table, 3997, "count", K::Variable, {{0, 3}, {0, 10}, {1, 4}});
  put_identifier(state.table, 3998, "helper", K::Function, {{0, 12}, {1, -2}, {1, 9}});
  put_identifier(state.table, 3999, "main", K::Function, {{0, -8}});
  put_identifier(state.table, 4000, "MAX", K::Defined, {{0, 1}, {0, 10}, {1, 5}});
  return state;
}

// Builds the expected header independently of the code under test. The rule is one hyphen shorter
// than the margin, and empty for a margin of 1 or 0.
std::string header(int right_margin, const std::string& search_line = "Searched for all identifiers") {
  return "2 input files -- 42 total lines of code\n" + search_line + "\n" +
         std::string(right_margin > 1 ? right_margin - 1 : 0, '-') + "\n\n";
}

// Goes past the choice of the output, so neither screen nor printer takes part and the bytes
// depend on the state alone.
std::string report_of(const ProgramState& state) {
  CapturedOutput out;
  write_report_text(out.file(), state.table, state.settings, state.source_files, state.scan.total_lines);
  return out.bytes();
}

// The whole report, as the file, the printer and the list of the two-file
// run's defaults give it.
const std::string kDefaultReport = crlf(header(80) +
                                        "count : Variable\n"
                                        "     C:\\WORK\\MAIN.C 3 10 C:\\WORK\\UTIL.C 4 \n"
                                        "helper : Function\n"
                                        "     C:\\WORK\\MAIN.C 12 C:\\WORK\\UTIL.C >>2 9 \n"
                                        "main : Function\n"
                                        "     C:\\WORK\\MAIN.C >>8 \n"
                                        "MAX : #defined\n"
                                        "     C:\\WORK\\MAIN.C 1 10 C:\\WORK\\UTIL.C 5 \n"
                                        "\f");

// The defaults give a closing form feed but no opening one, and an 80-column margin that holds
// both files' occurrences on one line.
TEST(ReportText, Defaults) {
  ProgramState state = two_file_run();
  EXPECT_EQ(report_of(state), kDefaultReport);
}

// The two files' report on pages of 6 lines, 30 columns wide: page breaks
// fall inside an identifier's occurrences and after a block.
std::string short_pages_report() {
  return crlf(header(30) +
              "count : Variable\n"
              "     C:\\WORK\\MAIN.C 3 10 \n"
              "     \f     C:\\WORK\\UTIL.C 4 \n"
              "helper : Function\n"
              "     C:\\WORK\\MAIN.C 12 \n"
              "     C:\\WORK\\UTIL.C >>2 \n"
              "     9 \n"
              "main : Function\n"
              "     \f     C:\\WORK\\MAIN.C >>8 \n"
              "MAX : #defined\n"
              "     C:\\WORK\\MAIN.C 1 10 \n"
              "     C:\\WORK\\UTIL.C 5 \n"
              "\f");
}

TEST(ReportText, ShortPagesBreakInsideAnIdentifiersOccurrences) {
  ProgramState state = two_file_run();
  state.settings.lines_per_page = 6;
  // At 30 columns the second file no longer fits behind the first, so blocks grow longer and a
  // page can end in the middle of one.
  state.settings.right_margin = 30;
  EXPECT_EQ(report_of(state), short_pages_report());
}

TEST(ReportText, ShortPagesBreakAfterABlock) {
  ProgramState state = two_file_run();
  state.settings.lines_per_page = 6;
  // With the closing form feed off, the \f at the end of the expected text can only be a page
  // break: the three blocks of two lines fill the second page exactly.
  state.settings.post_form_feed = false;
  // The header fills lines 1-4 and count's block 5-6, so the page is full;
  // the next page's third block fills it again.
  EXPECT_EQ(report_of(state).substr(crlf(header(80)).size()), crlf("count : Variable\n"
                                                                   "     C:\\WORK\\MAIN.C 3 10 C:\\WORK\\UTIL.C 4 \n"
                                                                   "\f"
                                                                   "helper : Function\n"
                                                                   "     C:\\WORK\\MAIN.C 12 C:\\WORK\\UTIL.C >>2 9 \n"
                                                                   "main : Function\n"
                                                                   "     C:\\WORK\\MAIN.C >>8 \n"
                                                                   "MAX : #defined\n"
                                                                   "     C:\\WORK\\MAIN.C 1 10 C:\\WORK\\UTIL.C 5 \n"
                                                                   "\f"));
}

// The last file of an entry stays on one line with its occurrence when it has just one, as in
// UTIL.C 4. With two occurrences, as in UTIL.C >>2 and 9, the items are split and a blank indented
// line comes first.
TEST(ReportText, RightMargin0PutsEveryItemOnItsOwnLine) {
  ProgramState state = two_file_run();
  state.settings.right_margin = 0;
  EXPECT_EQ(report_of(state), crlf(header(0) + "count : Variable\n"
                                               "     \n"
                                               "     C:\\WORK\\MAIN.C \n"
                                               "     3 \n"
                                               "     10 \n"
                                               "     C:\\WORK\\UTIL.C 4 \n"
                                               "helper : Function\n"
                                               "     \n"
                                               "     C:\\WORK\\MAIN.C \n"
                                               "     12 \n"
                                               "     \n"
                                               "     C:\\WORK\\UTIL.C \n"
                                               "     >>2 \n"
                                               "     9 \n"
                                               "main : Function\n"
                                               "     C:\\WORK\\MAIN.C >>8 \n"
                                               "MAX : #defined\n"
                                               "     \n"
                                               "     C:\\WORK\\MAIN.C \n"
                                               "     1 \n"
                                               "     10 \n"
                                               "     C:\\WORK\\UTIL.C 5 \n"
                                               "\f"));
}

// The indent, the file name and its space take exactly 20 columns. A file name that follows
// occurrences, such as UTIL.C after 12, moves to a new line without a blank one. A single last
// occurrence is not wrapped, so the line with 3 10 and UTIL.C 4 runs past the margin.
TEST(ReportText, FileNameLongerThanTheMarginIsPrecededByABlankLine) {
  ProgramState state = two_file_run();
  state.settings.right_margin = 20;
  EXPECT_EQ(report_of(state), crlf(header(20) + "count : Variable\n"
                                                "     \n"
                                                "     C:\\WORK\\MAIN.C \n"
                                                "     3 10 C:\\WORK\\UTIL.C 4 \n"
                                                "helper : Function\n"
                                                "     \n"
                                                "     C:\\WORK\\MAIN.C \n"
                                                "     12 \n"
                                                "     C:\\WORK\\UTIL.C \n"
                                                "     >>2 9 \n"
                                                "main : Function\n"
                                                "     C:\\WORK\\MAIN.C >>8 \n"
                                                "MAX : #defined\n"
                                                "     \n"
                                                "     C:\\WORK\\MAIN.C \n"
                                                "     1 10 C:\\WORK\\UTIL.C 5 \n"
                                                "\f"));
}

TEST(ReportText, WithoutLineNumbersNamesOnlyAndNoPageBreaks) {
  ProgramState state;
  state.source_files.source_names = {"C:\\WORK\\MAIN.C", "C:\\WORK\\UTIL.C"};
  state.scan.total_lines = 42;
  state.settings.include_line_numbers = false;
  // Two lines a page would break between the names if they were counted; the one \f expected is
  // the closing form feed.
  state.settings.lines_per_page = 2;
  put_identifier(state.table, 3997, "count", K::Variable, {});
  put_identifier(state.table, 3998, "helper", K::Function, {});
  put_identifier(state.table, 3999, "main", K::Function, {});
  put_identifier(state.table, 4000, "MAX", K::Defined, {});
  EXPECT_EQ(report_of(state), crlf(header(80) + "count : Variable\n"
                                                "helper : Function\n"
                                                "main : Function\n"
                                                "MAX : #defined\n"
                                                "\f"));
}

// Names start after the left margin of 10, and occurrences after 10 + 5 = 15 columns. The header
// is not indented.
TEST(ReportText, LeftMargin10Indentation5) {
  ProgramState state = two_file_run();
  state.settings.left_margin = 10;
  state.settings.id_list_indent_level = 5;
  EXPECT_EQ(report_of(state), crlf(header(80) + "          count : Variable\n"
                                                "               C:\\WORK\\MAIN.C 3 10 C:\\WORK\\UTIL.C 4 \n"
                                                "          helper : Function\n"
                                                "               C:\\WORK\\MAIN.C 12 C:\\WORK\\UTIL.C >>2 9 \n"
                                                "          main : Function\n"
                                                "               C:\\WORK\\MAIN.C >>8 \n"
                                                "          MAX : #defined\n"
                                                "               C:\\WORK\\MAIN.C 1 10 C:\\WORK\\UTIL.C 5 \n"
                                                "\f"));
}

TEST(ReportText, FilesZeroOneZeroWithInitialFormFeedOnly) {
  ProgramState state;
  state.source_files.source_names = {"C:\\WORK\\MAIN.C", "C:\\WORK\\UTIL.C"};
  state.scan.total_lines = 42;
  state.settings.search_for = "total";
  state.settings.search_mode = SearchMode::SingleName;
  state.settings.initial_form_feed = true;
  state.settings.post_form_feed = false;
  // The occurrences keep their order and are not grouped by file: MAIN.C is named again when the
  // index goes back from 1 to 0.
  put_identifier(state.table, 4000, "total", K::Variable, {{0, 2}, {1, 3}, {0, 7}});
  EXPECT_EQ(report_of(state), crlf("\f" + header(80, "Searched for ** total **") +
                                   "total : Variable\n"
                                   "     C:\\WORK\\MAIN.C 2 C:\\WORK\\UTIL.C 3 C:\\WORK\\MAIN.C 7 \n"));
}

// search_for is filled in for each mode, although only SingleName puts it into the header; the
// other rows show that it is ignored there.
struct HeaderCase {
  SearchMode mode;
  const char* search_for;
  int right_margin;
  const char* search_line;
};

// The margins cover the edges of the rule: 2 gives one hyphen, 1 gives none and 500 gives 499. The
// text with %d and %s must come out unchanged, which it would not if it were used as a format.
// Without identifiers the two form feeds enclose nothing but the header.
TEST(ReportText, EmptyTableWritesTheHeaderOfEachSearch) {
  const HeaderCase cases[] = {
      {SearchMode::Functions, "FUNCTIONS", 80, "Searched for functions only"},
      {SearchMode::Variables, "VARIABLES", 80, "Searched for variables only"},
      {SearchMode::AllIdentifiers, "ALL IDENTIFIERS", 2, "Searched for all identifiers"},
      {SearchMode::DefinedNames, "#DEFINED VARIABLES", 1, "Search for #defined identifiers"},
      {SearchMode::SingleName, "100%d%s", 500, "Searched for ** 100%d%s **"},
  };
  for (const HeaderCase& c : cases) {
    ProgramState state;
    state.source_files.source_names = {"C:\\WORK\\MAIN.C", "C:\\WORK\\UTIL.C"};
    state.scan.total_lines = 42;
    state.settings.search_mode = c.mode;
    state.settings.search_for = c.search_for;
    state.settings.right_margin = c.right_margin;
    state.settings.initial_form_feed = true;
    EXPECT_EQ(report_of(state), crlf("\f" + header(c.right_margin, c.search_line) + "\f")) << c.search_line;
  }
}

TEST(ReportText, CountsBeyondSixteenBits) {
  ProgramState state;
  state.source_files.source_names.assign(600, "C:\\A.C");
  // Above 65535, so a count kept in 16 bits would wrap around to 57920.
  state.scan.total_lines = 123456;
  state.settings.post_form_feed = false;
  EXPECT_EQ(report_of(state), crlf("600 input files -- 123456 total lines of code\n"
                                   "Searched for all identifiers\n" +
                                   std::string(79, '-') + "\n\n"));
}

// The leading space belongs to the text and counts in the centring: 68 characters begin in column
// 40 - 34 = 6, and the P is seen in column 7.
const std::string kNotReady = " PRINTER IS NOT READY.  PRESS ANY KEY WHEN READY OR < ESC > TO QUIT.";

class ReportRun : public HeadlessTest {
 protected:
  ReportRun() {
    start_in("C:\\WORK");
    state_.saved_directory = "\\WORK";
  }

  // Gives -1 when write_identifier_report returns to its caller and the exit code when it ends the
  // program, so the tests can tell a finished report from an abandoned one. The listing file is
  // moved out of state_; when it is null the output is opened by name.
  int report_to(const std::string& output_target) {
    state_.settings.output_target = output_target;
    return run_to_exit([&] { write_identifier_report(report_inputs(state_), std::move(state_.listing_file)); });
  }

  void expect_end_screen() {
    EXPECT_NE(row(10).find(" *** FINISHED *** "), std::string::npos) << screen();
    // 186 is the double vertical line of code page 437, here the left side of the box around the
    // message.
    EXPECT_EQ(ch(10, 29), 186) << screen();
    EXPECT_EQ(attr(0, 0), 0x17);
    EXPECT_EQ(pc().video.cursor_row(), 0);
    EXPECT_EQ(pc().video.cursor_column(), 0);
    EXPECT_TRUE(pc().video.cursor_visible());
  }

  // The message centred on row 10 of an otherwise blank blue screen.
  void expect_only_message(const std::string& message) {
    // Half the length is rounded down, so a message of odd length starts one column further right
    // than rounding up would put it. The comparison covers the whole screen, so any leftover text
    // fails it.
    EXPECT_EQ(screen(), std::string(10, '\n') + std::string(40 - message.size() / 2, ' ') + message + "\n");
    EXPECT_EQ(attr(24, 79), 0x17);
  }

  // The same as the program's last screen: the cursor at the top left.
  void expect_closing_message(const std::string& message) {
    expect_only_message(message);
    EXPECT_EQ(pc().video.cursor_row(), 0);
    EXPECT_EQ(pc().video.cursor_column(), 0);
  }

  // Set up before the constructor's body runs, which then adds the start directory.
  ProgramState state_ = two_file_run();
};

TEST_F(ReportRun, FileReportIsTheWholeReportAndEmptiesAnOldFile) {
  // Longer than the report, so old bytes would be left at the end if the file were overwritten
  // without being emptied.
  write_host_file("C:\\WORK\\XREF.TXT", std::string(5000, 'x'));
  EXPECT_EQ(report_to("XREF.TXT"), -1);  // returns to the driver
  EXPECT_EQ(read_host_file("C:\\WORK\\XREF.TXT"), kDefaultReport);
  expect_end_screen();
}

TEST_F(ReportRun, ReportAfterAListingIsAppendedAfterThreeEmptyLines) {
  const std::string listing = "   1 int main(void)\r\n   2 {\r\n   3 }\r\n\f";
  // No open listing file is handed over, so the report must find this one by name, here typed in
  // lower case, and append to it.
  write_host_file("C:\\WORK\\ALL.LST", listing);
  state_.settings.print_source_listing = true;
  state_.settings.lines_per_page = 6;
  state_.settings.right_margin = 30;
  EXPECT_EQ(report_to("all.lst"), -1);
  // The report's page breaks are those of short_pages_report, so the page count starts afresh and
  // takes no notice of the listing's lines or of the three empty ones.
  EXPECT_EQ(read_host_file("C:\\WORK\\ALL.LST"), listing + "\r\n\r\n\r\n" + short_pages_report());
}

TEST_F(ReportRun, LowerCaseScreenAndPrinterAndSlashedPathsNameFiles) {
  make_host_directory("C:\\WORK\\OUT");
  // The channel names are compared exactly, so lower case makes them ordinary file names. Every
  // round starts from a fresh state.
  for (const char* target : {"screen", "printer", "out/xref.txt"}) {
    ProgramState state = two_file_run();
    state.settings.output_target = target;
    EXPECT_EQ(run_to_exit([&] { write_identifier_report(report_inputs(state), std::move(state.listing_file)); }), -1)
        << target;
  }
  EXPECT_EQ(read_host_file("C:\\WORK\\screen"), kDefaultReport);
  EXPECT_EQ(read_host_file("C:\\WORK\\printer"), kDefaultReport);
  EXPECT_EQ(read_host_file("C:\\WORK\\OUT\\xref.txt"), kDefaultReport);
  EXPECT_EQ(printed(), "");
}

TEST_F(ReportRun, OutputThatCannotBeOpenedEndsWithTheMessage) {
  make_host_directory("C:\\WORK\\SUB");
  write_host_file("C:\\WORK\\PLAIN.TXT", "keep");
  // In turn: two directories, a missing folder, a file used as a folder, a drive that is not there
  // and an empty name. The %s also shows that the target is put into the message as plain text.
  for (const char* target : {"SUB", "C:\\WORK", "NODIR\\100%s.TXT", "PLAIN.TXT\\X.TXT", "Q:\\X.TXT", ""}) {
    ProgramState state = two_file_run();
    state.settings.output_target = target;
    // The result 0 shows that the program was ended; a return to the caller would give -1.
    EXPECT_EQ(run_to_exit([&] { write_identifier_report(report_inputs(state), std::move(state.listing_file)); }), 0)
        << target;
    expect_closing_message("Couldn't open " + std::string(target) + " as the output file");
  }
  EXPECT_TRUE(std::filesystem::is_directory(host_file_path("C:\\WORK\\SUB")));
  EXPECT_EQ(read_host_file("C:\\WORK\\PLAIN.TXT"), "keep");
  EXPECT_FALSE(host_file_exists("C:\\WORK\\NODIR"));
}

// A whole scan of one small source, in CR LF and in LF, gives the same
// report.
TEST_F(ReportRun, ScannedSourceGivesTheWholeReport) {
  // The text has 18 line ends and is counted as 19 lines, since what follows the last line end
  // counts as a line too.
  const std::string source =
      "#include <stdio.h>\n"
      "#define LIMIT 3\n"
      "\n"
      "static int total;\n"
      "\n"
      "int add(int a, int b)\n"
      "{\n"
      "    return a + b;\n"
      "}\n"
      "\n"
      "int main(void)\n"
      "{\n"
      "    int i;\n"
      "    for (i = 0; i < LIMIT; i++)\n"
      "        total = add(total, i);\n"
      "    printf(\"%d\\n\", total);\n"
      "    return 0;\n"
      "}\n";
  const std::string expected = crlf(
      "1 input files -- 19 total lines of code\n"
      "Searched for all identifiers\n" +
      std::string(79, '-') + "\n\n" +
      "a : Variable\n"
      "     C:\\WORK\\MAIN.C 6 8 \n"
      "add : Function\n"
      "     C:\\WORK\\MAIN.C >>6 15 \n"
      "b : Variable\n"
      "     C:\\WORK\\MAIN.C 6 8 \n"
      "i : Variable\n"
      "     C:\\WORK\\MAIN.C 13 14 15 \n"
      "LIMIT : #defined\n"
      "     C:\\WORK\\MAIN.C 2 14 \n"
      "main : Function\n"
      "     C:\\WORK\\MAIN.C >>11 \n"
      "printf : Function\n"
      "     C:\\WORK\\MAIN.C 16 \n"
      "total : Variable\n"
      "     C:\\WORK\\MAIN.C 4 15 16 \n"
      "\f");
  // Both rounds write to the same source path and the same report file, so the second report must
  // replace the first.
  for (const std::string& bytes : {crlf(source), source}) {
    write_host_file("C:\\WORK\\MAIN.C", bytes);
    ProgramState state;
    state.saved_directory = "\\WORK";
    state.source_files.source_names = {"C:\\WORK\\MAIN.C"};
    state.settings.produce_identifier_list = true;
    state.settings.output_target = "XREF.TXT";
    // The scan goes on to the report by itself and then ends the program, hence 0 and not the -1
    // of a direct call.
    EXPECT_EQ(run_to_exit([&] { scan_source_files(state); }), 0);
    EXPECT_EQ(read_host_file("C:\\WORK\\XREF.TXT"), expected) << (bytes == source ? "LF" : "CR LF");
  }
}

TEST_F(ReportRun, ScreenHandsOverToTheListViewer) {
  state_.list_file_name = "QZT10000.DAT";
  when_keys_run_out([&] {
    // The list has no header, so the first identifier stands on the first row of the window.
    EXPECT_EQ(trim_right(text_at(1, 0, 79)), "\u2551 count : Variable");
    EXPECT_TRUE(host_file_exists("C:\\WORK\\QZT10000.DAT"));
    type_keys("<F10>");
  });
  EXPECT_EQ(report_to("SCREEN"), 0);
  EXPECT_FALSE(host_file_exists("C:\\WORK\\QZT10000.DAT"));
  // SCREEN is taken as a channel and must not leave a file of that name behind.
  EXPECT_FALSE(host_file_exists("C:\\WORK\\SCREEN"));
}

TEST_F(ReportRun, ReadOnlyFileIsNotWritten) {
  write_host_file("C:\\WORK\\LOCKED.TXT", "keep");
  std::filesystem::permissions(host_file_path("C:\\WORK\\LOCKED.TXT"), std::filesystem::perms::owner_read);
  // Some users may write to a file in spite of its permissions, and for them the test proves
  // nothing. The probe opens for appending, so it does not empty the file.
  if (std::ofstream(host_file_path("C:\\WORK\\LOCKED.TXT"), std::ios::app))
    GTEST_SKIP() << "this user may write read-only files";
  EXPECT_EQ(report_to("LOCKED.TXT"), 0);
  expect_closing_message("Couldn't open LOCKED.TXT as the output file");
  EXPECT_EQ(read_host_file("C:\\WORK\\LOCKED.TXT"), "keep");
}

TEST_F(ReportRun, PrinterGetsTheSameBytesAsAFile) {
  // Attached before the run, so the printer is ready at the first look and no key has to be typed.
  attach_printer_file();
  EXPECT_EQ(report_to("PRINTER"), -1);
  EXPECT_EQ(printed(), kDefaultReport);
  expect_end_screen();
  EXPECT_FALSE(host_file_exists("C:\\WORK\\PRINTER"));
}

TEST_F(ReportRun, NoPrinterAttachedAsksUntilEsc) {
  // Any other key looks at the printer again; Esc gives up.
  when_keys_run_out([&] {
    // The same prompt is expected twice: the x brings about a new look at the printer, which is
    // still missing.
    expect_only_message(kNotReady);
    type_keys("x");
  });
  when_keys_run_out([&] {
    expect_only_message(kNotReady);
    type_keys("<Esc>");
  });
  EXPECT_EQ(report_to("PRINTER"), 0);
  EXPECT_EQ(screen(), "");
  // Giving up leaves an empty blue screen, unlike the grey on black that follows the list viewer.
  EXPECT_EQ(attr(10, 40), 0x17);
  EXPECT_EQ(pc().video.cursor_row(), 0);
  EXPECT_EQ(pc().video.cursor_column(), 0);
  EXPECT_EQ(printed(), "");
}

TEST_F(ReportRun, PrinterThatBecomesReadyGetsTheReport) {
  when_keys_run_out([&] {
    expect_only_message(kNotReady);
    // Attached while the program waits for a key; it is noticed only when Enter makes the loop ask
    // for the status again.
    attach_printer_file();
    type_keys("<Enter>");
  });
  EXPECT_EQ(report_to("PRINTER"), -1);
  EXPECT_EQ(printed(), kDefaultReport);
  expect_end_screen();
}

TEST_F(ReportRun, PrinterThatCannotTakeTheReportEndsWithTheMessageNotFinished) {
  // This Linux device can be opened but refuses every write as if the disk were full. The run thus
  // gets past the readiness test and the opening, and the failure is found after the report has
  // been closed.
  pc().printer = platform::Printer("/dev/full");
  EXPECT_EQ(report_to("PRINTER"), 0);
  expect_closing_message("Couldn't write PRINTER as the output file");
}

TEST_F(ReportRun, ReadyPrinterThatCannotBeOpenedEndsWithTheMessage) {
  // The printer counts as ready, so the prompt is passed, but the command behind it does not exist
  // and the opening fails. The message still speaks of PRINTER.
  pc().printer = platform::Printer("|/nonexistent/print-command");
  EXPECT_EQ(report_to("PRINTER"), 0);
  expect_closing_message("Couldn't open PRINTER as the output file");
}

}  // namespace
