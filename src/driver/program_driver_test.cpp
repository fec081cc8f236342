/*
 * Tests the driver on an emulated machine, with typed keys as input and the screen, its attributes
 * and the written files as evidence. Some tests go through run_program with arguments; others put
 * source names straight into the state and begin at the scan. Since both paths end the program,
 * they run inside run_to_exit, which hands back the exit status and lets the test look at the
 * state and screen left behind.
 */
#include "driver/program_driver.h"

#include <string>
#include <vector>

#include "analysis/occurrence_test_support.h"
#include "run/program_endings.h"
#include "test_heap.h"
#include "test_support.h"
#include "xref/list_file_names.h"

namespace {

// Each test gets a fresh ProgramState that starts in C:\WORK, with output going to XREF.TXT there.
// run_program overwrites both the directory and the output target, so these values serve the tests
// that begin at the scan or call single steps.
class DriverTest : public HeadlessTest {
 protected:
  ProgramState state;

  DriverTest() {
    start_in("C:\\WORK");
    state.saved_directory = "\\WORK";
    state.settings.output_target = "C:\\WORK\\XREF.TXT";
  }

  void add_source(const std::string& dos_path, const std::string& bytes) {
    write_host_file(dos_path, bytes);
    state.source_files.source_names.push_back(dos_path);
  }

  int run(std::vector<std::string> arguments) {
    // The program's name takes place 0, so the first argument a test gives becomes argv[1], the
    // one run_program reads.
    arguments.insert(arguments.begin(), "QUORLIN");
    std::vector<char*> argv;
    argv.reserve(arguments.size());
    // The pointers lead into the strings of arguments, which must not change or move until the run
    // has ended.
    for (std::string& a : arguments) argv.push_back(a.data());
    return run_to_exit([&] { run_program(state, static_cast<int>(argv.size()), argv.data()); });
  }

  int scan() {
    // Skips collection and the form, so a test must first fill source_names and choose its
    // settings.
    return run_to_exit([&] { scan_source_files(state); });
  }

  // Row r of the status window's text area, trimmed.
  std::string status_row(int r) { return trim_right(text_at(1 + r, 2, 76)); }

  // After the sort names are no longer where their hash puts them.
  const IdentifierEntry& entry(const std::string& name) {
    // A slot without a name is empty, so the pointer is tested before it is compared.
    for (const IdentifierEntry& e : state.table.slots)
      if (e.name && e.name == name) return e;
    // ADD_FAILURE marks the test as failed but lets it go on, so some valid reference still has to
    // be returned.
    ADD_FAILURE() << name << " is not recorded";
    return state.table.slots[0];
  }

  std::vector<std::string> sorted_names() {
    std::vector<std::string> out;
    // The names come out in slot order, which after the sort is the sorted order.
    for (const IdentifierEntry& e : state.table.slots)
      if (e.name) out.emplace_back(e.name);
    return out;
  }
};

TEST_F(DriverTest, NoFilesEntered) {
  type_keys("<F1>");  // the entry screen returns with nothing entered
  EXPECT_EQ(run({}), 0);
  // The message has 16 characters, so centring on column 40 starts it at 40 - 8 = 32.
  EXPECT_EQ(row(10), std::string(32, ' ') + "No Files Entered");
  EXPECT_EQ(attr(0, 0), 0x17);
  EXPECT_EQ(attr(24, 79), 0x17);
  EXPECT_EQ(pc().video.cursor_row(), 0);
  EXPECT_EQ(pc().video.cursor_column(), 0);
}

TEST_F(DriverTest, WithoutArgumentTheFilesAreEnteredOnTheEntryScreen) {
  write_host_file("C:\\WORK\\A.C", "x\n");
  // Enter takes the name, F1 leaves the entry screen and F10 leaves the options form. The
  // identifier list stays off, so the run ends without a scan.
  type_keys("a.c<Enter><F1><F10>");
  EXPECT_EQ(run({}), 0);
  EXPECT_EQ(state.source_files.source_names, std::vector<std::string>{"C:\\WORK\\A.C"});
  EXPECT_EQ(state.list_file_name, "QZT10000.DAT");
}

TEST_F(DriverTest, NoFilesFoundShowsTheArgumentAsTypedAndIgnoresTheRest) {
  EXPECT_EQ(run({"src/*.xyz", "other"}), 0);
  // The text is 27 characters long; integer division gives 13, so it starts at column 27. The
  // slash is shown as typed, although the path is read with backslashes.
  const std::string message = "src/*.xyz -- No Files Found";
  EXPECT_EQ(row(10), std::string(40 - message.size() / 2, ' ') + message);
}

TEST_F(DriverTest, WithoutIdentifierListTheRunEndsInTheStartDirectory) {
  write_host_file("C:\\WORK\\main.c", "int main(void) { return 0; }\n");
  // The first list-file name is taken, so the run has to choose the next number, 10001.
  write_host_file("C:\\WORK\\QZT10000.DAT", "");
  type_keys("<F10>");
  EXPECT_EQ(run({"*.C"}), 0);
  EXPECT_EQ(state.saved_directory, "\\WORK");
  EXPECT_EQ(state.list_file_name, "QZT10001.DAT");
  ASSERT_EQ(state.source_files.source_count(), 1);
  EXPECT_EQ(state.source_files.source_names[0], "C:\\WORK\\MAIN.C") << "upper-cased";
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(attr(12, 40), 7);
  EXPECT_EQ(pc().video.cursor_row(), 0);
  EXPECT_EQ(pc().video.cursor_column(), 0);
  EXPECT_EQ(pc().dos.current_directory(), "WORK");
}

TEST_F(DriverTest, FormStartsWithScreenOutputAndAllIdentifiers) {
  write_host_file("C:\\WORK\\A.C", "x\n");
  // No presets are passed, so this leftover value must give way to the default before the form
  // appears.
  state.settings.search_for = "main";
  // The checks run while the form waits for a key and none is left, the one moment when its
  // starting values can be seen. Esc then lets the run end.
  when_keys_run_out([&] {
    EXPECT_EQ(state.settings.output_target, "SCREEN");
    EXPECT_EQ(state.settings.search_for, "ALL IDENTIFIERS");
    type_keys("<Esc>");
  });
  EXPECT_EQ(run({"*.C"}), 0);
}

TEST_F(DriverTest, WholeRunFromPatternToTheListOnTheScreen) {
  write_host_file("C:\\WORK\\A.C", "int main(void)\n{\n  helper(1);\n}\n");
  write_host_file("C:\\WORK\\B.C", "int helper(int n)\n{\n  return n;\n}\n");
  // Space turns the identifier list on; without it the run would end before the scan.
  type_keys("<Space><F10>");
  std::string list;
  // The list is on the screen only while it waits for a key, so it is copied here, and the
  // temporary file is seen to exist, before F10 closes it.
  when_keys_run_out([&] {
    list = screen();
    EXPECT_TRUE(host_file_exists("C:\\WORK\\QZT10000.DAT"));
    type_keys("<F10>");
  });
  EXPECT_EQ(run({"*.C"}), 0);
  EXPECT_NE(list.find("helper"), std::string::npos) << list;
  EXPECT_NE(list.find("main"), std::string::npos) << list;
  EXPECT_FALSE(host_file_exists("C:\\WORK\\QZT10000.DAT")) << "the list file is removed";
  EXPECT_EQ(pc().dos.current_directory(), "WORK");
  // One past the last file: the two files have indexes 0 and 1, and the attempt to open a third
  // raised the index to 2.
  EXPECT_EQ(state.scan.file_index, 2);
}

// File names are matched without regard to case, and the driver upper-cases them, so Case.c and
// case.c would both become CASE.C and lead to one file. The later one is therefore held under its
// alias CASE~1.C. In the keys, six Del presses remove the word SCREEN before xref.txt is typed.
TEST_F(DriverTest, CaseTwinsAreBothScannedAndReportedUnderTheirOwnNames) {
  write_host_file("C:\\WORK\\Case.c", "int upper_one;\n");
  write_host_file("C:\\WORK\\case.c", "int lower_one;\n");
  // The identifier list on, to a file.
  type_keys("<Space><Down><Down><Del><Del><Del><Del><Del><Del>xref.txt<Enter><F10>");
  EXPECT_EQ(run({"*.c"}), 0);
  EXPECT_EQ(state.source_files.source_names, (std::vector<std::string>{"C:\\WORK\\CASE.C", "C:\\WORK\\CASE~1.C"}));
  std::string report = read_host_file("C:\\WORK\\XREF.TXT");
  EXPECT_NE(report.find("2 input files"), std::string::npos) << report;
  // Each name with the one file it occurs in.
  auto file_after = [&](const std::string& name) {
    size_t at = report.find(name);
    if (at == std::string::npos) return std::string("(not reported)");
    // Takes the first path after the name, up to the next blank, which is the file listed under
    // that identifier.
    size_t file = report.find("C:\\WORK\\", at);
    return report.substr(file, report.find(' ', file) - file);
  };
  EXPECT_EQ(file_after("upper_one : Variable"), "C:\\WORK\\CASE.C") << report;
  EXPECT_EQ(file_after("lower_one : Variable"), "C:\\WORK\\CASE~1.C") << report;
}

// In the root the saved directory is empty, so the composed name is C:\A.C with a single
// backslash, and the run still ends in the root.
TEST_F(DriverTest, StartInTheRoot) {
  start_in("C:\\");
  write_host_file("C:\\A.C", "x\n");
  ASSERT_EQ(pc().dos.change_directory("\\"), platform::kDosOk);
  type_keys("<F10>");
  EXPECT_EQ(run({"*.C"}), 0);
  EXPECT_EQ(state.saved_directory, "");
  EXPECT_EQ(state.source_files.source_names, std::vector<std::string>{"C:\\A.C"});
  EXPECT_EQ(pc().dos.current_directory(), "");
}

TEST_F(DriverTest, ListFileNameIsTheFirstFreeOne) {
  EXPECT_EQ(choose_list_file_name(), "QZT10000.DAT");
  write_host_file("C:\\WORK\\qzt10000.dat", "");
  EXPECT_EQ(choose_list_file_name(), "QZT10001.DAT") << "names are case-insensitive";
  write_host_file("C:\\WORK\\QZT10002.DAT", "");
  EXPECT_EQ(choose_list_file_name(), "QZT10001.DAT");
  // Takes all thousand names, 10000 to 10999. With none free the last one is returned, not an
  // error.
  for (int n = 10000; n < 11000; ++n) write_host_file("C:\\WORK\\QZT" + std::to_string(n) + ".DAT", "");
  EXPECT_EQ(choose_list_file_name(), "QZT10999.DAT") << "the last one when all exist";
}

TEST_F(DriverTest, RestoreDirectory) {
  ASSERT_EQ(pc().dos.change_directory("\\"), platform::kDosOk);
  restore_directory(state.saved_directory);
  EXPECT_EQ(pc().dos.current_directory(), "WORK");
  // Put on the screen so that the blank screen and attribute 7 below prove that the ending cleared
  // it.
  print_at(3, 3, "text", 0x17);
  ASSERT_EQ(pc().dos.change_directory("\\"), platform::kDosOk);
  EXPECT_EQ(run_to_exit([&] { restore_directory_and_end(state.saved_directory); }), 0);
  EXPECT_EQ(pc().dos.current_directory(), "WORK");
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(attr(3, 3), 7);
}

// The missing file ends the run before the sorting screen replaces the window, which leaves the
// rows of the first two files to be read. A.C has four line feeds and shows 5 lines; DEFS.H has
// two and shows 3, with its one open brace reported. The total stays at 5 because DEFS.H is a
// header.
TEST_F(DriverTest, StatusDisplayAfterTwoFilesThenAFileThatCannotBeOpened) {
  add_source("C:\\WORK\\A.C", "int main(void)\n{\n  return helper(1);\n}\n");
  add_source("C:\\WORK\\DEFS.H", "#define X 1\n{\n");
  // Added to the list without a file behind it; add_source would have created one.
  state.source_files.source_names.push_back("C:\\WORK\\MISSING.C");
  // Moves away from the saved directory, so that the last check can tell whether this ending
  // changes back to it.
  ASSERT_EQ(pc().dos.change_directory("\\"), platform::kDosOk);
  EXPECT_EQ(scan(), 0);

  EXPECT_EQ(status_row(0), "C:\\WORK\\A.C : 5 lines");
  EXPECT_EQ(status_row(1), "C:\\WORK\\DEFS.H : 3 lines ( MISMATCHED BRACES IN SOURCE )");
  EXPECT_EQ(status_row(2), "") << "a file that cannot be opened is not named in the window";
  const std::string message = "Cannot open C:\\WORK\\MISSING.C";
  EXPECT_EQ(text_at(10, 40 - static_cast<int>(message.size()) / 2, static_cast<int>(message.size())), message);

  EXPECT_EQ(row(23), "Total source files :       2" + std::string(17, ' ') + "Identifier Count:      3");
  EXPECT_EQ(row(24), "Total lines of code:       5") << "a header's lines do not count";
  EXPECT_EQ(attr(23, 0), 0x30);
  EXPECT_EQ(attr(23, 79), 0x30);
  EXPECT_EQ(attr(24, 27), 0x30);
  EXPECT_EQ(ch(0, 0), 201) << "double border";
  EXPECT_EQ(ch(22, 78), 188);
  EXPECT_EQ(ch(5, 79), ' ');
  EXPECT_EQ(attr(1, 2), 0x17);
  EXPECT_EQ(attr(0, 10), 0x14);
  EXPECT_FALSE(pc().video.cursor_visible());
  EXPECT_EQ(pc().dos.current_directory(), "") << "not changed back";
}

TEST_F(DriverTest, OnlyAFinalDotHIsAHeader) {
  add_source("C:\\WORK\\DEFS.HPP", "a\nb\n");
  add_source("C:\\WORK\\X.h", "c\nd\n");
  add_source("C:\\WORK\\H", "e\n");
  state.source_files.source_names.push_back("C:\\WORK\\MISSING.C");
  EXPECT_EQ(scan(), 0);
  // The count starts at 1; DEFS.HPP adds two line ends and H adds one, which makes 4. The two in
  // X.h are left out.
  EXPECT_EQ(row(24), "Total lines of code:       4");
}

TEST_F(DriverTest, ScanSortsTheTableAfterTheLastFile) {
  state.settings.search_for = "FUNCTIONS";
  state.settings.case_sensitive_sort = true;
  add_source("C:\\WORK\\A.C", "int zeta(void)\n{\n  alpha(1);\n  Beta();\n}\n");
  add_source("C:\\WORK\\B.C", "void alpha(int n)\n{\n}\n");
  EXPECT_EQ(scan(), 0);
  EXPECT_EQ(state.settings.search_mode, SearchMode::Functions);
  // With case-sensitive order capitals come before small letters, so Beta precedes alpha.
  EXPECT_EQ(sorted_names(), (std::vector<std::string>{"Beta", "alpha", "zeta"}));
  // The sort leaves the empty slots at the front, so three names fill the last three places, with
  // Beta at kTableSlots - 3 and alpha right after it.
  EXPECT_STREQ(state.table.slots[kTableSlots - 3].name, "Beta");
  std::vector<Occurrence> alpha = decoded_occurrences_of(state.table, state.table.slots[kTableSlots - 2]);
  ASSERT_EQ(alpha.size(), 2u);
  EXPECT_EQ(alpha[0].file, 0);
  EXPECT_EQ(alpha[0].line, 3);
  EXPECT_EQ(alpha[1].file, 1);
  EXPECT_EQ(alpha[1].line, -1);
  EXPECT_EQ(state.scan.file_index, 2);
  EXPECT_NE(read_host_file("C:\\WORK\\XREF.TXT").find("alpha"), std::string::npos) << "reported";
  EXPECT_NE(row(10).find("*** FINISHED ***"), std::string::npos) << screen();
}

// The read buffer of a source cannot be had: the memory error screen, the
// program ends with status 0 and no report is written.
TEST_F(DriverTest, MemoryRunningOutWhileOpeningASourceShowsTheMemoryError) {
  add_source("C:\\WORK\\A.C", "int a;\n");
  // Only large requests fail, so the run gets past its small allocations and stops at the read
  // buffer.
  fail_allocations_of_at_least(64 * 1024);
  int status = scan();
  // Lifted before the checks, which need memory of their own to read the screen.
  fail_allocations_of_at_least(0);
  EXPECT_EQ(status, 0);
  EXPECT_NE(row(5).find("M E M O R Y  E R R O R"), std::string::npos) << screen();
  EXPECT_EQ(row(10), "     The available memory in your system has been exhausted.  Since");
  EXPECT_FALSE(host_file_exists("C:\\WORK\\XREF.TXT"));
}

TEST_F(DriverTest, SortingScreen) {
  open_status_display(state);
  // Index 0 stands for one finished file, hence the 1 in the status row below.
  state.scan.file_index = 0;
  update_status_line(state);
  show_sorting_screen(state);
  // The text centred at column 32, its box from column 30 to 51.
  EXPECT_EQ(row(10), std::string(30, ' ') + "║  --- SORTING ---   ║");
  EXPECT_EQ(text_at(9, 30, 22), "╔════════════════════╗");
  // Row 0 held the top border of the status window, so an empty row shows that the border has gone
  // as well.
  EXPECT_EQ(row(0), "") << "the status window is closed and its rows cleared";
  EXPECT_EQ(attr(1, 1), 0x17);
  EXPECT_EQ(row(23), "Total source files :       1" + std::string(17, ' ') + "Identifier Count:      0");
  EXPECT_EQ(attr(23, 0), 0x30);
}

// Without a colour adapter the cleared area and the box text both fall back to grey on black,
// attribute 7.
TEST_F(DriverTest, SortingScreenOnMonochrome) {
  use_monochrome();
  open_status_display(state);
  show_sorting_screen(state);
  EXPECT_EQ(attr(1, 1), 7);
  EXPECT_EQ(attr(10, 33), 7);
}

// Line numbers must survive past 65535, the limit of 16 bits. The filler is added until the text
// reaches 210000 bytes, which takes 69994 lines of three bytes after the first three lines.
TEST_F(DriverTest, SeventyThousandLineLfFileKeepsTrueLinesAndMarks) {
  std::string source = "int first(void)\n{\n}\n";
  while (source.size() < 3 * 70000) source += "v;\n";
  // Counting from 1, this ends as the number of the line where late begins: 69997 line feeds give
  // 69998.
  int line = 1;
  for (char c : source)
    if (c == '\n') ++line;
  source += "int late(int x)\n{\n  return x;\n}\n";
  add_source("C:\\WORK\\BIG.C", source);
  EXPECT_EQ(scan(), 0);
  EXPECT_GT(line, 65535);
  EXPECT_EQ(decoded_occurrences_of(state.table, entry("late")).front().line, -line);
  // The last use of x is in the return statement, two lines below the heading of late.
  EXPECT_EQ(decoded_occurrences_of(state.table, entry("x")).back().line, line + 2);
  // The four lines of late add four line ends, so the total is line + 4, or 70002.
  EXPECT_NE(read_host_file("C:\\WORK\\XREF.TXT").find("1 input files -- " + std::to_string(line + 4) + " total"),
            std::string::npos);
}

TEST_F(DriverTest, StatusValuesHaveCommas) {
  state.scan.file_index = 11;
  state.scan.identifier_count = 4000;
  state.scan.total_lines = 1234;
  update_status_line(state);
  // The index 11 is shown as 12 files, right-aligned in seven columns; the identifier count has
  // only six, comma included.
  EXPECT_EQ(text_at(23, 21, 7), "     12");
  EXPECT_EQ(text_at(23, 63, 6), " 4,000");
  EXPECT_EQ(text_at(24, 21, 7), "  1,234");
  EXPECT_EQ(attr(24, 21), 0x30);
}

}  // namespace
