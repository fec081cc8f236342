/*
 * Runs the manual entry screen on a temporary drive tree with scripted keys and checks the screen,
 * the stored names and the returned count. A test gives the keys to start with and a list of
 * checks; when the screen waits with the keys used up, the next check runs, looks at the screen
 * and types the keys that carry the entry on. The checks therefore run inside
 * enter_files_manually, and its result can be tested only once the last keys have let it return.
 * The list being filled lives in the fixture's state, so loops that add names reset it in each
 * round.
 */
#include "files/manual_file_entry.h"

#include "files/files_test_support.h"
#include "screen/text_screen.h"

// Tests that add names call start first, because the stored names of entries without a directory
// are built from saved_directory.
class ManualFileEntry : public FilesTest {
 protected:
  // Runs the entry screen with the keys; each check runs when the screen
  // waits with the keys typed so far used up. Returns its result.
  int enter(std::string_view keys, const std::vector<std::function<void()>>& checks = {}) {
    // The checks have to be queued before the entry screen is called, since that call returns only
    // when the input is over.
    for (const auto& check : checks) when_keys_run_out(check);
    type_keys(keys);
    return enter_files_manually(dos(), state.source_files, state.saved_directory);
  }

  int cursor_row() { return pc().video.cursor_row(); }
  int cursor_column() { return pc().video.cursor_column(); }
};

// With no keys given, the check runs at the first prompt, before anything has been typed.
TEST_F(ManualFileEntry, ScreenLayoutAndF1AtTheFirstPromptReturnsNothing) {
  int count =
      enter("", {[&] {
              EXPECT_EQ(text_at(2, 3, 67), "Enter all source files below.  Pressing <F2> displays a help screen");
              EXPECT_EQ(text_at(3, 3, 66), "explaining the various methods possible for entering source files.");
              // 23 is 0x17 in decimal, the same attribute as the key line in row 23.
              EXPECT_EQ(attr(2, 3), 23);
              // In the DOS character set 204, 205 and 185 are the double-line left tee, bar and
              // right tee: the separator joins the frame at columns 1 and 79.
              EXPECT_EQ(ch(5, 1), 204);
              EXPECT_EQ(ch(5, 40), 205);
              EXPECT_EQ(ch(5, 79), 185);
              EXPECT_EQ(attr(5, 40), 0x14);
              EXPECT_EQ(ch(1, 1), 201);
              // Row 24 and column 0 lie outside the window, so this blank and its colour come from
              // the clear_screen call made before the window is opened.
              EXPECT_EQ(ch(24, 0), ' ');
              EXPECT_EQ(attr(24, 0), 0x17);
              const char* keys = " ESC/F10:RETURN TO DOS  F1:INPUT COMPLETED  F5:VIEW DIRECTORY ";
              // The key line has 62 characters, so centred in 80 columns it starts at (80 - 62) /
              // 2 = 9.
              EXPECT_EQ(text_at(23, 9, 62), keys);
              EXPECT_EQ(attr(23, 9), 0x17);
              EXPECT_EQ(text_at(7, 3, 7), "# 1 -- ");
              EXPECT_EQ(cursor_row(), 7);
              // The prompt takes 7 characters from column 3, which leaves the cursor at column 10,
              // where the edit field begins.
              EXPECT_EQ(cursor_column(), 10);
              type_keys("<F1>");
            }});
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(names().empty());
}

TEST_F(ManualFileEntry, EscOrF10AtAPromptEndsTheProgram) {
  for (const char* key : {"<Esc>", "<F10>"}) {
    SCOPED_TRACE(key);
    type_keys(key);
    // The program ends inside take_entry_line, so there is no count to look at, only the exit
    // status that run_to_exit gives back.
    EXPECT_EQ(
        run_to_exit([&] { static_cast<void>(enter_files_manually(dos(), state.source_files, state.saved_directory)); }),
        0);
    EXPECT_EQ(screen(), "");
    // 7 is grey on black, from the clear_screen call made just before the program ends.
    EXPECT_EQ(attr(12, 40), 7);
    EXPECT_EQ(cursor_row(), 0);
    EXPECT_EQ(cursor_column(), 0);
  }
}

// take_entry_line only peeks at the first key of a line, so the m of main.c is still there for
// edit_field. F1 and Esc have their prompt meaning only as that first key; later they merely end
// the field.
TEST_F(ManualFileEntry, AnyKeyEndingTheFieldTakesTheText) {
  // F1 or Esc inside the field end it like Enter; the line is used up and
  // F1 at the next prompt finishes.
  for (const char* ending : {"<Enter>", "<F1>", "<Esc>", "<Down>"}) {
    SCOPED_TRACE(ending);
    // The returned count is the size of the whole list, so without a fresh state the second round
    // would give 2.
    state = CollectedFiles{};
    start("C:\\WORK");
    write_host_file("C:\\WORK\\main.c", "int x;");
    int count = enter(std::string("main.c") + ending, {[&] {
                        EXPECT_EQ(text_at(7, 3, 13), "# 1 -- main.c");
                        EXPECT_EQ(text_at(8, 3, 7), "# 2 -- ");
                        EXPECT_EQ(attr(7, 10), 0x79);
                        type_keys("<F1>");
                      }});
    EXPECT_EQ(count, 1);
    EXPECT_EQ(names(), std::vector<std::string>{"C:\\WORK\\main.c"});
  }
}

// Entries with a wildcard go to expand_pattern and fail because \NODIR or drive Q cannot be made
// current; the others fail can_open_read. The empty entry has no wildcard, so it gets the message
// for files.
TEST_F(ManualFileEntry, RejectedEntriesShowTheirPopUpAndKeepTheLine) {
  struct Case {
    const char* typed;
    const char* message;
  } cases[] = {
      {"", "FILE DOES NOT EXIST OR CANNOT BE OPENED."},       {"nofile.c", "FILE DOES NOT EXIST OR CANNOT BE OPENED."},
      {"\\WORK", "FILE DOES NOT EXIST OR CANNOT BE OPENED."},  // a directory
      {"\\NODIR\\*.C", "SUBDIRECTORY DOES NOT EXIST."},       {"q:*.c", "SUBDIRECTORY DOES NOT EXIST."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    state = CollectedFiles{};
    start("C:\\WORK");
    // The bell count is a running total, so each case compares it with the value before its own
    // run.
    int bells_before = pc().video.bells();
    int bells = 0;
    int count = enter(std::string(c.typed) + "<Enter>",
                      {[&] {
                         // The pop-up, centred in its window's text area (columns 18-63).
                         EXPECT_EQ(ch(6, 16), 201);
                         // 201 and 188 are the top left and bottom right corners: the frame runs
                         // from row 6, column 16 to row 13, column 65.
                         EXPECT_EQ(ch(13, 65), 188);
                         std::string_view title = " *** E R R O R *** ";
                         // The text area is 46 columns wide, so the 19-character title starts at
                         // 18 + 27 / 2 = 31, the half being dropped.
                         EXPECT_EQ(text_at(8, 18 + (46 - 19) / 2, 19), title);
                         int len = static_cast<int>(std::string_view(c.message).size());
                         EXPECT_EQ(text_at(10, 18 + (46 - len) / 2, len), c.message);
                         EXPECT_EQ(text_at(11, 18 + (46 - 28) / 2, 28), "PRESS ANY KEY TO CONTINUE...");
                         EXPECT_EQ(attr(10, 30), 0x17);
                         EXPECT_EQ(attr(6, 30), 0x14);
                         EXPECT_FALSE(pc().video.cursor_visible());
                         bells = pc().video.bells() - bells_before;
                         // This letter only closes the pop-up; the next check shows that it does
                         // not reach the kept text.
                         type_keys("x");
                       },
                       [&] {
                         // Back at the same prompt with the text kept.
                         EXPECT_EQ(trim_right(text_at(7, 3, 70)), trim_right("# 1 -- " + std::string(c.typed)));
                         // There is no second prompt yet, because the position advances only after
                         // an accepted line.
                         EXPECT_EQ(text_at(8, 3, 7), "       ");
                         EXPECT_TRUE(pc().video.cursor_visible());
                         // Row 10 held the message, so finding it blank between the borders shows
                         // that the screen below was put back.
                         EXPECT_EQ(row(10), " \u2551" + std::string(77, ' ') + "\u2551");
                         // F1 comes first at the prompt here, so the kept text is dropped and the
                         // count stays 0.
                         type_keys("<F1>");
                       }});
    EXPECT_EQ(bells, 1);
    EXPECT_EQ(count, 0);
  }
}

TEST_F(ManualFileEntry, RejectedEntryCorrectedOnTheSameLine) {
  start("C:\\WORK");
  write_host_file("C:\\WORK\\main.c", "x");
  int count = enter("mian.c<Enter>", {[&] { type_keys(" "); },
                                      [&] {
                                        EXPECT_EQ(text_at(7, 3, 13), "# 1 -- mian.c");
                                        // The field opens again with the cursor on its first
                                        // character and typing overwrites: Right passes the m,
                                        // then a and i replace i and a, turning mian.c into
                                        // main.c.
                                        type_keys("<Right>ai<Enter>");
                                      },
                                      [&] {
                                        EXPECT_EQ(text_at(7, 3, 13), "# 1 -- main.c");
                                        EXPECT_EQ(text_at(8, 3, 7), "# 2 -- ");
                                        type_keys("<F1>");
                                      }});
  EXPECT_EQ(count, 1);
  EXPECT_EQ(names(), std::vector<std::string>{"C:\\WORK\\main.c"});
}

TEST_F(ManualFileEntry, PatternAddsItsFilesAndShowsTheCount) {
  start("C:\\WORK");
  for (const char* name : {"A.C", "B.C", "C.C", "D.H"}) write_host_file(std::string("C:\\TEST\\") + name, "x");
  int count = enter("\\TEST\\*.C<Enter>",
                    {[&] {
                       // The count is printed from the cursor that edit_field leaves behind the
                       // text. \TEST\*.C fills columns 10 to 18, so column 20 is the opening
                       // bracket, in the window's colour and not the field's.
                       EXPECT_EQ(row(7), " \u2551 # 1 -- \\TEST\\*.C ( 3 files )" + std::string(48, ' ') + "\u2551");
                       EXPECT_EQ(attr(7, 20), 0x17);
                       EXPECT_EQ(text_at(8, 3, 7), "# 2 -- ");
                       // The slashes are turned round only in the copy used for the search; the
                       // line on the screen keeps them as typed.
                       type_keys("/work/*.c<Enter>");
                     },
                     [&] {
                       // No match is accepted with its count.
                       EXPECT_EQ(text_at(8, 3, 28), "# 2 -- /work/*.c ( 0 files )");
                       EXPECT_EQ(text_at(9, 3, 7), "# 3 -- ");
                       type_keys("<F1>");
                     }});
  EXPECT_EQ(count, 3);
  EXPECT_EQ(names(), (std::vector<std::string>{"C:\\TEST\\A.C", "C:\\TEST\\B.C", "C:\\TEST\\C.C"}));
  // The search makes \TEST current, so these two lines check that expand_pattern went back to the
  // start directory.
  EXPECT_EQ(dos().current_drive(), 'C');
  EXPECT_EQ(dos().current_directory(), "WORK");
}

TEST_F(ManualFileEntry, LaterLinesUseTheSecondColumnAndLines33To44OverwriteIt) {
  start("C:\\WORK");
  write_host_file("C:\\WORK\\a.c", "x");
  std::string sixteen;
  // The same file can be entered again and again, since accept_entry does not look for duplicates.
  for (int i = 0; i < 16; ++i) sixteen += "a.c<Enter>";
  int count = enter(sixteen, {[&] {
                                EXPECT_EQ(text_at(22, 3, 10), "#16 -- a.c");
                                EXPECT_EQ(text_at(7, 40, 7), "#17 -- ");
                                EXPECT_EQ(cursor_row(), 7);
                                EXPECT_EQ(cursor_column(), 47);
                                type_keys(sixteen);
                              },
                              [&] {
                                EXPECT_EQ(text_at(22, 40, 10), "#32 -- a.c");
                                EXPECT_EQ(text_at(7, 40, 10), "#33 -- a.c");  // line 17's text still after it
                                type_keys(sixteen.substr(0, std::string("a.c<Enter>").size() * 12));
                              }});
  // The 44th accepted line ends the entry without F1.
  EXPECT_EQ(count, 44);
  EXPECT_EQ(text_at(18, 40, 10), "#44 -- a.c");
  EXPECT_EQ(text_at(19, 40, 10), "#29 -- a.c");
}

TEST_F(ManualFileEntry, F5AndF2ReturnToTheSamePromptWithTheSameText) {
  start("C:\\WORK");
  std::string shown;
  // later.c does not exist yet, so the entry is rejected and its text stays in the line; the blank
  // closes the pop-up.
  int count = enter("later.c<Enter>", {[&] { type_keys(" "); },
                                       [&] {
                                         shown = screen();
                                         type_keys("<F5>");
                                       },
                                       [&] {
                                         EXPECT_NE(row(1).find("Directory of  C:\\WORK\\*.*"), std::string::npos);
                                         type_keys("<Esc>");
                                       },
                                       [&] {
                                         EXPECT_EQ(screen(), shown);
                                         EXPECT_TRUE(pc().video.cursor_visible());
                                         // Both keys lead back to the top of the loop, which
                                         // prints the prompt again and so returns the cursor to
                                         // the start of the field.
                                         EXPECT_EQ(cursor_column(), 10);
                                         type_keys("<F2>");
                                       },
                                       [&] {
                                         EXPECT_NE(screen(), shown);
                                         // Space leaves the notice page and Esc the help page
                                         // behind it.
                                         type_keys("<Space><Esc>");
                                       },
                                       [&] {
                                         EXPECT_EQ(screen(), shown);
                                         // The kept text is what Enter now offers.
                                         write_host_file("C:\\WORK\\later.c", "x");
                                         // Enter is the first key of the line, so edit_field ends
                                         // at once with the kept text unchanged, and the file can
                                         // now be opened.
                                         type_keys("<Enter><F1>");
                                       }});
  EXPECT_EQ(count, 1);
  EXPECT_EQ(names(), std::vector<std::string>{"C:\\WORK\\later.c"});
}

TEST_F(ManualFileEntry, MonochromeScreenUsesTheMonochromeAttributes) {
  use_monochrome();
  enter("", {[&] {
          // Title and key line share 0x17 on a colour screen but differ here, 7 against 0x70: the
          // title is printed with screen_colour() and the key line with attr::kWhiteOnBlue.
          EXPECT_EQ(attr(2, 3), 7);
          EXPECT_EQ(attr(5, 40), 0x70);
          EXPECT_EQ(attr(23, 9), 0x70);
          EXPECT_EQ(attr(12, 40), 7);
          type_keys("<F1>");
        }});
}

TEST_F(ManualFileEntry, FolderWithoutLeadingBackslashIsTakenFromTheCurrentDirectory) {
  start("C:\\WORK");
  write_host_file("C:\\WORK\\SRC\\A.C", "");
  write_host_file("C:\\WORK\\SRC\\B.C", "");
  // This file would turn up in the list if src were searched from the root.
  write_host_file("C:\\SRC\\ROOT.C", "");
  EXPECT_EQ(enter("src/a.c<Enter>src\\*.c<Enter><F1>"), 3);
  // A single name is stored as typed, a.c. A pattern keeps the typed directory, src, but takes the
  // file names from the search, so A.C is listed a second time.
  EXPECT_EQ(names(), (std::vector<std::string>{"C:\\WORK\\src\\a.c", "C:\\WORK\\src\\A.C", "C:\\WORK\\src\\B.C"}));
}
