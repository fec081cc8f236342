/*
 * Runs show_identifier_list from start to end on a headless machine and checks the files, the
 * screen and the exit code it leaves. A test first fills state_, then queues steps with
 * when_keys_run_out, and last calls show(). The queued steps run inside show(), whenever the typed
 * keys are used up: they look at the screen of that moment and type the keys that move the program
 * on. What must hold while the list is browsed is therefore checked in a step, and what must hold
 * afterwards follows show(). Tests of a stopped run call the function directly and expect
 * KeyScriptEnded.
 */
#include "xref/identifier_list_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_heap.h"
#include "test_support.h"
#include "xref/xref_test_support.h"

namespace {

using K = IdentifierKind;

// The full path, while state_ carries the bare name: finding the file here proves that the start
// directory was restored before the list was created.
const char* const kListFile = "C:\\WORK\\QZT10000.DAT";
// The program prints the bytes 0x19 and 0x18; row() gives them back as the arrows they show as on
// the screen.
const std::string kHelpLine1 = "Press the <\u2193/\u2191> or <PgUp/PgDn> keys to scroll.";
const std::string kHelpLine2 = "Press <F10> to QUIT, <HOME> for top or <END> for bottom.";
// The browse window's text area: rows 1-21, columns 2-77.
constexpr int kAreaWidth = 76;

// Padded to three digits, so 7 gives "name007". The 16 bytes hold "name", the longest int with its
// sign (11 characters) and the terminating null.
std::string name_of(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "name%03d", i);
  return name;
}

// The run started in C:\WORK and has since moved to C:\OTHER: the list
// must still land in C:\WORK.
class ListViewer : public HeadlessTest {
 protected:
  // The directory is changed after start_in, so that the current directory and saved_directory
  // differ when the viewer begins. The list name has no directory and so depends on which of them
  // is current.
  ListViewer() {
    start_in("C:\\WORK");
    make_host_directory("C:\\OTHER");
    EXPECT_EQ(pc().dos.change_directory("\\OTHER"), platform::kDosOk);
    state_.saved_directory = "\\WORK";
    state_.list_file_name = "QZT10000.DAT";
    state_.source_files.source_names = {"C:\\WORK\\MAIN.C", "C:\\WORK\\UTIL.C"};
  }

  // show_identifier_list does not return, so run_to_exit catches the end of the program and hands
  // back its exit code.
  int show() {
    return run_to_exit([&] { show_identifier_list(report_inputs(state_)); });
  }

  // Names name000, name001, ... without line numbers: one line each.
  void fill_names(int count) {
    // The names fill the last count slots in ascending order: with 60 names, name000 goes to
    // kTableSlots - 60 and name059 to kTableSlots - 1.
    state_.settings.include_line_numbers = false;
    for (int i = 0; i < count; ++i) put_identifier(state_.table, kTableSlots - count + i, name_of(i), K::Variable, {});
  }

  // One identifier whose list has the given number of lines: with RIGHT
  // MARGIN 0 the name, a blank line, the file name and one line per
  // occurrence.
  void fill_list_of_lines(int lines) {
    // For 10001 lines this makes 9998 occurrences, numbered 1 to 9998, after the three lines that
    // come before them.
    state_.settings.right_margin = 0;
    std::vector<Place> places;
    for (int line = 1; line <= lines - 3; ++line) places.push_back({0, line});
    put_identifier(state_.table, 4000, "x", K::Variable, places);
  }

  // The list of fill_list_of_lines(10001), with the memory for its view
  // failing: the view cannot take it in.
  void fill_list_that_cannot_be_loaded() {
    // The table is filled before the limit is set, so the limit meets only what show() allocates.
    // Smaller blocks are still granted, which lets the dialogue run.
    fill_list_of_lines(10001);
    fail_allocations_of_at_least(64 * 1024);
  }

  // The limit outlives the fixture object, so it is lifted here even when a test fails half-way;
  // otherwise later tests would run short of memory.
  ~ListViewer() override { fail_allocations_of_at_least(0); }

  // Ended as the screen path ends: in the start directory, on a cleared
  // screen, the cursor at the top left.
  void expect_ended_in_start_directory() {
    // Attribute 7 is plain grey on black, which tells this ending from those that leave the blue
    // screen standing.
    EXPECT_EQ(pc().dos.current_directory(), "WORK");
    EXPECT_EQ(screen(), "");
    EXPECT_EQ(attr(12, 40), 7);
    EXPECT_EQ(pc().video.cursor_row(), 0);
    EXPECT_EQ(pc().video.cursor_column(), 0);
  }

  // Ended in the start directory with the list file that could not be made.
  void expect_ended_naming_the_list_file(const std::string& name = "QZT10000.DAT") {
    // The message has 52 characters with a 12-character list name, so centring it on 80 columns
    // leaves 40 - 26 = 14 spaces. A name of another length would need another indent.
    EXPECT_EQ(pc().dos.current_directory(), "WORK");
    EXPECT_EQ(screen(),
              std::string(10, '\n') + std::string(14, ' ') + "Couldn't create " + name + " for the identifier list\n");
    EXPECT_EQ(attr(0, 0), 0x17);
  }

  // The list browsed until F10, then gone.
  void expect_browsed_as(const std::string& list_file) {
    // The list exists only while the program runs, so its presence is checked in the step and its
    // absence after show(). Row 1 adds up to 80 columns: border, space, 15 characters of text, 62
    // spaces, border.
    when_keys_run_out([&] {
      EXPECT_EQ(row(1), "\u2551 main : Function" + std::string(62, ' ') + "\u2551");
      EXPECT_TRUE(host_file_exists(list_file));
      type_keys("<F10>");
    });
    EXPECT_EQ(show(), 0);
    EXPECT_FALSE(host_file_exists(list_file));
    expect_ended_in_start_directory();
  }

  // The prompt starts in column 5 and is 15 characters long with its last space, so the cursor
  // waits in column 20. The same check after a wrong key shows that the cursor was put back.
  void expect_dialogue() {
    EXPECT_EQ(row(9), "     Your system does not have enough memory to display all of the identifiers");
    EXPECT_EQ(row(10), "     found.  However, they can be written to your disk. Do you wish to do so?");
    EXPECT_EQ(row(12), "     Enter ( Y/N ):");
    EXPECT_EQ(attr(0, 0), 0x17);
    EXPECT_EQ(attr(12, 5), 0x17);
    EXPECT_EQ(pc().video.cursor_row(), 12);
    EXPECT_EQ(pc().video.cursor_column(), 20);
  }

  // The list of fill_list_of_lines(10001), wherever it now is (memory no
  // longer failing).
  void expect_list_of_10001_lines(const std::string& dos_path) {
    // Lifted first, because reading the file back needs a block above the 64 KiB limit.
    fail_allocations_of_at_least(0);
    std::string bytes = read_host_file(dos_path);
    // The first three lines take 14 + 7 + 22 = 43 bytes with CR LF. Each of the 9998 occurrences
    // takes 8 bytes and its digits: 79984 + 38885. Together that is 118912, so a line lost in the
    // middle would show as well.
    EXPECT_EQ(bytes.size(), 118912u);
    const std::string start = crlf("x : Variable\n     \n     C:\\WORK\\MAIN.C \n     1 \n");
    const std::string end = crlf("     9997 \n     9998 \n");
    EXPECT_EQ(bytes.substr(0, start.size()), start);
    EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);
  }

  // The viewer works on this object and not on a copy: the tests read the emptied table and the
  // changed list_file_name from it after the run.
  ProgramState state_;
};

// The line -8 is stored negative and comes out as >>8, the mark of a function's definition.
TEST_F(ListViewer, BrowsesTheListInTheStartDirectoryAndF10DeletesIt) {
  put_identifier(state_.table, 3999, "count", K::Variable, {{0, 3}, {1, 4}});
  put_identifier(state_.table, 4000, "main", K::Function, {{0, -8}});
  when_keys_run_out([&] {
    EXPECT_EQ(read_host_file(kListFile), crlf("count : Variable\n"
                                              "     C:\\WORK\\MAIN.C 3 C:\\WORK\\UTIL.C 4 \n"
                                              "main : Function\n"
                                              "     C:\\WORK\\MAIN.C >>8 \n"));
    // The run was in C:\OTHER when the viewer was called, so a list written before the directory
    // was restored would turn up here.
    EXPECT_FALSE(host_file_exists("C:\\OTHER\\QZT10000.DAT"));
    EXPECT_EQ(
        row(0), "\u2554" + [] {
          std::string line;
          for (int i = 0; i < 78; ++i) line += "\u2550";
          return line;
        }() + "\u2557");
    EXPECT_EQ(row(1), "\u2551 count : Variable" + std::string(61, ' ') + "\u2551");
    EXPECT_EQ(trim_right(text_at(2, 0, 79)), "\u2551      C:\\WORK\\MAIN.C 3 C:\\WORK\\UTIL.C 4");
    EXPECT_EQ(trim_right(text_at(3, 0, 79)), "\u2551 main : Function");
    EXPECT_EQ(trim_right(text_at(4, 0, 79)), "\u2551      C:\\WORK\\MAIN.C >>8");
    EXPECT_EQ(trim_right(text_at(5, 0, 79)), "\u2551");
    EXPECT_EQ(row(23), kHelpLine1);
    // The raw character codes are checked too, since row() has already turned them into arrows.
    EXPECT_EQ(ch(23, 11), 0x19);
    EXPECT_EQ(ch(23, 13), 0x18);
    EXPECT_EQ(row(24), kHelpLine2);
    // 0x30 is black on cyan. With a colour adapter the help rows are filled through column 79.
    EXPECT_EQ(attr(23, 0), 0x30);
    EXPECT_EQ(attr(24, 79), 0x30);
    EXPECT_EQ(attr(1, 2), 0x17);
    // Everything collected is released before browsing.
    for (const IdentifierEntry& entry : state_.table.slots) EXPECT_EQ(entry.name, nullptr);
    EXPECT_TRUE(state_.table.names.empty());
    EXPECT_TRUE(state_.table.occurrences.blocks.empty());
    EXPECT_TRUE(state_.source_files.source_names.empty());
    type_keys("<F10>");
  });
  EXPECT_EQ(show(), 0);
  EXPECT_FALSE(host_file_exists(kListFile));
  expect_ended_in_start_directory();
}

// The exception unwinds through show_identifier_list, and the ListFile destructor deletes the list
// because neither keep() nor remove() has been called.
TEST_F(ListViewer, RunStoppedWhileBrowsingLeavesNoListBehind) {
  fill_names(3);
  type_keys("<Down>");  // then the script runs out while the window waits
  EXPECT_THROW(show_identifier_list(report_inputs(state_)), platform::KeyScriptEnded);
  EXPECT_FALSE(host_file_exists(kListFile));
}

TEST_F(ListViewer, RunStoppedInTheDialogueLeavesNoListBehind) {
  fill_list_that_cannot_be_loaded();
  // The y leads into the name field, which is read before list.keep(), so the list still counts as
  // undecided and is deleted.
  type_keys("y");  // stopped while the name is being typed
  EXPECT_THROW(show_identifier_list(report_inputs(state_)), platform::KeyScriptEnded);
  EXPECT_FALSE(host_file_exists(kListFile));
}

TEST_F(ListViewer, ListKeptUnderItsTemporaryNameSurvivesAStopAtItsPrompt) {
  fill_list_that_cannot_be_loaded();
  // Enter with an empty name ends the field and list.keep() runs before the prompt. From then on
  // the destructor leaves the file alone.
  type_keys("y<Enter>");  // stopped at the press-space prompt that follows
  EXPECT_THROW(show_identifier_list(report_inputs(state_)), platform::KeyScriptEnded);
  EXPECT_EQ(row(9), std::string(20, ' ') + "The file has been named < QZT10000.DAT >");
  expect_list_of_10001_lines(kListFile);
}

TEST_F(ListViewer, ScrollKeysEndAndHome) {
  fill_names(60);  // 21 rows show at a time, so the last top line is 39
  // The line shown first, then the keys pressed.
  const std::pair<int, const char*> steps[] = {{0, "<Down>"}, {1, "<PgDn>"},  {22, "<PgUp>"}, {1, "<End>"},
                                               {39, "<Up>"},  {38, "<Home>"}, {0, "<Up>"},    {0, "<F10>"}};
  for (const auto& step : steps) {
    const int first = step.first;
    const char* const keys = step.second;
    // first and keys are captured by value, because the steps run inside show(), when the loop's
    // variables are gone.
    when_keys_run_out([this, first, keys] {
      EXPECT_EQ(trim_right(text_at(1, 2, kAreaWidth)), name_of(first) + " : Variable") << "before " << keys;
      EXPECT_EQ(trim_right(text_at(21, 2, kAreaWidth)), name_of(first + 20) + " : Variable") << "before " << keys;
      type_keys(keys);
    });
  }
  EXPECT_EQ(show(), 0);
  EXPECT_FALSE(host_file_exists(kListFile));
}

// Five spaces follow the border: one column of the window itself and the four of the left margin.
TEST_F(ListViewer, WithoutLineNumbersAndWithALeftMarginOfFour) {
  state_.settings.left_margin = 4;
  state_.settings.include_line_numbers = false;
  put_identifier(state_.table, 3999, "count", K::Variable, {});
  put_identifier(state_.table, 4000, "main", K::Function, {});
  when_keys_run_out([&] {
    EXPECT_EQ(trim_right(text_at(1, 0, 79)), "\u2551     count : Variable");
    EXPECT_EQ(trim_right(text_at(2, 0, 79)), "\u2551     main : Function");
    EXPECT_EQ(trim_right(text_at(3, 0, 79)), "\u2551");
    type_keys("<F10>");
  });
  EXPECT_EQ(show(), 0);
}

TEST_F(ListViewer, LongLinesShowTheirFirst79Characters) {
  // The wide margin keeps the 30 occurrences on one line of the file, well beyond the 79
  // characters the view takes in.
  state_.settings.right_margin = 500;
  std::vector<Place> places;
  for (int line = 1; line <= 30; ++line) places.push_back({0, 100 + line});
  put_identifier(state_.table, 4000, "wide", K::Variable, places);
  // Exactly 79 characters: 20 up to the first number, then 15 numbers of three digits with 14
  // spaces between them.
  const std::string line = "     C:\\WORK\\MAIN.C 101 102 103 104 105 106 107 108 109 110 111 112 113 114 115";
  when_keys_run_out([&] {
    EXPECT_EQ(text_at(2, 2, kAreaWidth), line.substr(0, kAreaWidth));
    // One step more than the 79 - 76 = 3 that are possible, so the last one must have no effect.
    type_keys("<Right><Right><Right><Right>");
  });
  when_keys_run_out([&] {
    // The view keeps 79 characters, so three steps sideways reach its end.
    EXPECT_EQ(text_at(2, 2, kAreaWidth), line.substr(3, kAreaWidth));
    type_keys("<F10>");
  });
  EXPECT_EQ(show(), 0);
}

TEST_F(ListViewer, MonochromeHelpRowsStopAtColumn78) {
  use_monochrome();
  put_identifier(state_.table, 4000, "main", K::Function, {{0, -8}});
  when_keys_run_out([&] {
    EXPECT_EQ(row(23), kHelpLine1);
    // In monochrome the help rows are filled through column 78, and column 79 keeps the attribute
    // 7 it had before.
    EXPECT_EQ(attr(24, 78), 0x70);
    EXPECT_EQ(attr(24, 79), 7);
    type_keys("<F10>");
  });
  EXPECT_EQ(show(), 0);
}

// An empty list still loads, so the window opens with blank rows and the low-memory dialogue does
// not appear.
TEST_F(ListViewer, EmptyTableGivesAnEmptyListAndWindow) {
  when_keys_run_out([&] {
    EXPECT_TRUE(host_file_exists(kListFile));
    EXPECT_EQ(read_host_file(kListFile), "");
    for (int r = 1; r <= 21; ++r) EXPECT_EQ(trim_right(text_at(r, 0, 79)), "\u2551") << r;
    type_keys("<F10>");
  });
  EXPECT_EQ(show(), 0);
  EXPECT_FALSE(host_file_exists(kListFile));
}

TEST_F(ListViewer, TenThousandLinesAreBrowsed) {
  fill_list_of_lines(10000);
  when_keys_run_out([&] { type_keys("<End>"); });
  when_keys_run_out([&] {
    // The last line carries the number 10000 - 3 = 9997, after the name, the blank line and the
    // file name.
    EXPECT_EQ(trim_right(text_at(21, 2, kAreaWidth)), "     9997");
    type_keys("<F10>");
  });
  EXPECT_EQ(show(), 0);
  EXPECT_FALSE(host_file_exists(kListFile));
}

// No bound on the lines: a million-line list is browsed, End showing its
// last name, and the view holds at most 16 bytes a line.
TEST_F(ListViewer, MillionLineListIsBrowsedInBoundedMemory) {
  constexpr int kLines = 1000000;
  // Taken before the table is filled. Names and entries that were still held while the list is
  // browsed would therefore count against the limit checked below.
  size_t before = heap_live_bytes();
  state_.settings.include_line_numbers = false;
  IdentifierTable& table = state_.table;
  // With grown set, the list is written from grown_entries, which can be larger than the fixed
  // slots.
  table.grown = true;
  table.grown_entries.resize(kLines);
  // Nine bytes a name: the n, seven digits and the null. For i = 5 the text "n0000005" starts at
  // byte 45.
  auto names = std::make_unique<char[]>(kLines * 9);
  for (int i = 0; i < kLines; ++i) {
    std::snprintf(&names[i * 9], 9, "n%07d", i);
    table.grown_entries[i].name = &names[i * 9];
  }
  // Moving the pointer hands over the ownership but leaves the characters where they are, so the
  // name pointers set in the loop stay valid.
  table.names.push_back(std::move(names));
  size_t view_bytes = 0;
  when_keys_run_out([&] {
    view_bytes = heap_live_bytes() - before;
    EXPECT_EQ(trim_right(text_at(1, 2, kAreaWidth)), "n0000000 : Variable");
    type_keys("<End>");
  });
  when_keys_run_out([&] {
    EXPECT_EQ(trim_right(text_at(21, 2, kAreaWidth)), "n0999999 : Variable");
    EXPECT_EQ(trim_right(text_at(20, 2, kAreaWidth)), "n0999998 : Variable");
    type_keys("<PgUp>");
  });
  when_keys_run_out([&] {
    EXPECT_EQ(trim_right(text_at(1, 2, kAreaWidth)), "n0999958 : Variable");
    type_keys("<F10>");
  });
  EXPECT_EQ(show(), 0);
  EXPECT_LE(view_bytes, 16u * kLines) << "the heap while the list is browsed";
  // The lower bound makes sure that the measurement was taken with the view loaded.
  EXPECT_GT(view_bytes, 4u * kLines) << "the line positions are held";
}

TEST_F(ListViewer, ListThatCannotBeLoadedAsksAndNDeletesTheList) {
  fill_list_that_cannot_be_loaded();
  when_keys_run_out([&] {
    expect_dialogue();
    EXPECT_TRUE(host_file_exists(kListFile));
    // Neither key is an answer, so the dialogue reads on. An empty row 17 in the next step shows
    // that Enter did not open the name field.
    type_keys("x<Enter>");
  });
  when_keys_run_out([&] {
    // Other keys leave everything as it was.
    expect_dialogue();
    EXPECT_EQ(row(17), "");
    type_keys("n");
  });
  EXPECT_EQ(show(), 0);
  EXPECT_FALSE(host_file_exists(kListFile));
  expect_ended_in_start_directory();
}

TEST_F(ListViewer, YesWithANameRenamesTheListInTheStartDirectory) {
  fill_list_that_cannot_be_loaded();
  make_host_directory("C:\\WORK\\OUT");
  when_keys_run_out([&] {
    expect_list_of_10001_lines(kListFile);
    type_keys("Y");
    // Queued from within a step, so it runs once the Y has been used up and the name field is
    // waiting.
    when_keys_run_out([this] {
      EXPECT_EQ(row(17), "     Please enter a file name or press <ENTER> and one will be supplied");
      EXPECT_EQ(row(18), "     ---->");
      EXPECT_EQ(pc().video.cursor_row(), 18);
      EXPECT_EQ(pc().video.cursor_column(), 11);
      // The slash is turned into a backslash before the rename, and the path is taken from
      // C:\WORK. The folder is found although it is typed in lower case.
      type_keys("out/keep.lst<Enter>");
    });
  });
  EXPECT_EQ(show(), 0);
  EXPECT_FALSE(host_file_exists(kListFile));
  expect_list_of_10001_lines("C:\\WORK\\OUT\\keep.lst");
  expect_ended_in_start_directory();
}

TEST_F(ListViewer, RenameOntoAnExistingFileLeavesBothFiles) {
  fill_list_that_cannot_be_loaded();
  write_host_file("C:\\WORK\\OLD.TXT", "keep");
  // The y answers the question and the rest is the file name. The rename fails on the existing
  // file, its result is ignored, and the program ends normally with the list under its old name.
  type_keys("yold.txt<Enter>");
  EXPECT_EQ(show(), 0);
  EXPECT_EQ(read_host_file("C:\\WORK\\OLD.TXT"), "keep");
  expect_list_of_10001_lines(kListFile);
  expect_ended_in_start_directory();
}

TEST_F(ListViewer, YesWithAnEmptyNameKeepsTheTemporaryName) {
  fill_list_that_cannot_be_loaded();
  type_keys("Y<Enter>");
  when_keys_run_out([&] {
    EXPECT_EQ(row(9), std::string(20, ' ') + "The file has been named < QZT10000.DAT >");
    // The dialogue's rows are cleared before the message is printed, so nothing of the question or
    // the name field is left.
    for (int r : {10, 12, 17, 18}) EXPECT_EQ(row(r), "") << r;
    EXPECT_NE(row(24).find("PRESS SPACE BAR TO CONTINUE"), std::string::npos);
    EXPECT_EQ(attr(24, 40), 0x79);
    type_keys("x<Space>");
  });
  EXPECT_EQ(show(), 0);
  expect_list_of_10001_lines(kListFile);
  expect_ended_in_start_directory();
}

TEST_F(ListViewer, ListFileThatCannotBeCreatedIsLeftAloneAndNamed) {
  put_identifier(state_.table, 4000, "main", K::Function, {{0, -8}});
  // The name is taken and has no successor, so create_list_file gives up and reports the name it
  // was first given.
  state_.list_file_name = "QZT10999.DAT";  // the last of the series: no next name to take
  write_host_file("C:\\WORK\\QZT10999.DAT", "someone else's");
  EXPECT_EQ(show(), 0);
  EXPECT_EQ(read_host_file("C:\\WORK\\QZT10999.DAT"), "someone else's");
  expect_ended_naming_the_list_file("QZT10999.DAT");
}

// Another run in the same folder took the chosen names since start-up.
TEST_F(ListViewer, ListNameTakenSinceStartUpGivesTheNextFreeName) {
  // Two names are taken, so the third attempt succeeds. The name used is written back to
  // list_file_name, which the viewer then opens.
  put_identifier(state_.table, 4000, "main", K::Function, {{0, -8}});
  write_host_file(kListFile, "someone else's");
  write_host_file("C:\\WORK\\QZT10001.DAT", "another's");
  expect_browsed_as("C:\\WORK\\QZT10002.DAT");
  EXPECT_EQ(state_.list_file_name, "QZT10002.DAT");
  EXPECT_EQ(read_host_file(kListFile), "someone else's");
  EXPECT_EQ(read_host_file("C:\\WORK\\QZT10001.DAT"), "another's");
}

TEST_F(ListViewer, ListFileIsNeverWrittenThroughALink) {
  put_identifier(state_.table, 4000, "main", K::Function, {{0, -8}});
  write_host_file("C:\\OTHER\\TARGET.TXT", "precious");
  // Made through the host's file system. The link counts as an existing file, since its target
  // exists, so the next name of the series is tried.
  std::filesystem::create_symlink(host_file_path("C:\\OTHER\\TARGET.TXT"), host_file_path(kListFile));
  expect_browsed_as("C:\\WORK\\QZT10001.DAT");
  EXPECT_EQ(read_host_file("C:\\OTHER\\TARGET.TXT"), "precious");
  EXPECT_TRUE(std::filesystem::is_symlink(host_file_path(kListFile)));
}

TEST_F(ListViewer, ListFileIsNeverWrittenThroughALinkThatLeadsNowhere) {
  put_identifier(state_.table, 4000, "main", K::Function, {{0, -8}});
  // The target does not exist. Creating the list fails on the link, yet file_exists finds no file
  // there, so the search stops at once instead of trying QZT10001.DAT.
  std::filesystem::create_symlink(host_file_path("C:\\OTHER\\TARGET.TXT"), host_file_path(kListFile));
  EXPECT_EQ(show(), 0);
  EXPECT_FALSE(std::filesystem::exists(host_file_path("C:\\OTHER\\TARGET.TXT")));
  EXPECT_TRUE(std::filesystem::is_symlink(host_file_path(kListFile)));
  expect_ended_naming_the_list_file();
}

}  // namespace
