/*
 * Drives the options form with scripted keys and compares the screen cells, the cursor and the
 * RunSettings left behind with expected values. Most cases go through run_form_on, which lets the
 * form run until it asks for a key beyond the script; KeyScriptEnded then leaves the form or
 * pop-up on the screen for the checks. Cases that need the form to finish end their keys with F10
 * or Esc and call it directly. The form edits the settings in place, so a test that runs it again
 * puts a fresh RunSettings there first, unless the earlier run changed nothing. OutputFileName
 * adds a working directory with files for the checks on typed output names.
 */
#include "form/options_form.h"

#include <unistd.h>

#include "screen/screen_state.h"
#include "test_support.h"

namespace {

// A count of zero gives an empty string, which to_row relies on for rows 2 and 20.
std::string repeat(std::string_view keys, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += keys;
  return out;
}

// Keys that take the cursor from row 2 to a field's row.
std::string to_row(int row) {
  // Rows 2 to 9 take one Down per row. From row 11 on one less is needed, because the cursor skips
  // separator row 10: row 11 is 8 Downs. Rows 17 to 20 are reached from the bottom, so row 17 is
  // PgDn and 3 Ups. The row must hold a field; 10 and 16 would end on row 9 and 15.
  if (row <= 9) return repeat("<Down>", row - 2);
  if (row <= 15) return repeat("<Down>", row - 3);
  return "<PgDn>" + repeat("<Up>", 20 - row);
}

// Four Dels empty the longest number the form accepts. Editing starts on the first digit, and the
// Dels left over on a shorter value such as 60 do nothing.
const std::string kClearNumber = "<Del><Del><Del><Del>";

}  // namespace

class OptionsForm : public HeadlessTest {
 protected:
  // Shared by the runs within one test. GoogleTest builds a new fixture for every test, so nothing
  // carries over from one test to the next.
  RunSettings settings;

  // Runs the form on keys until it waits for one more; the screen then
  // shows the form (or the pop-up) as the user sees it.
  void run_form_on(std::string_view keys) {
    type_keys(keys);
    // The throw is the expected way out. Keys that make the form return, such as F10, would leave
    // nothing to throw and fail here.
    EXPECT_THROW(run_options_form(pc().dos, settings), platform::KeyScriptEnded) << keys;
  }
  // The form's row under the cursor while it waits for a key.
  int cursor_row() { return pc().video.cursor_row(); }
};

TEST_F(OptionsForm, DrawsFrameSeparatorsLabelsAndInitialValues) {
  run_form_on("");
  // The frame and the separators are compared by their codes in the PC character set: double-line
  // corners and sides, and on rows 10 and 16 tee pieces that join the separator to the sides.
  EXPECT_EQ(ch(0, 0), 201);
  EXPECT_EQ(ch(0, 79), 187);
  EXPECT_EQ(ch(24, 0), 200);
  EXPECT_EQ(ch(24, 79), 188);
  EXPECT_EQ(ch(12, 0), 186);
  EXPECT_EQ(ch(12, 79), 186);
  for (int r : {10, 16}) {
    EXPECT_EQ(ch(r, 0), 204);
    EXPECT_EQ(ch(r, 79), 185);
    // ASSERT stops at the first wrong cell, so a missing separator gives one message rather than
    // 78.
    for (int c = 1; c < 79; ++c) ASSERT_EQ(ch(r, c), 205) << r << "," << c;
    EXPECT_EQ(attr(r, 40), 0x17);
  }
  struct Row {
    int row;
    const char* text;  // columns 2 to the end of the initial value
  };
  // Trailing spaces count: they belong to the initial text and are compared like the rest of it.
  const Row rows[] = {
      {2, "PRODUCE IDENTIFIER LIST?          :  NO  "},
      {3, "PRINT SOURCE CODE LISTING?        :  NO  "},
      {4, "OUTPUT FILE                       :  SCREEN  "},
      {5, "LINES PER PAGE                    :  60 "},
      {6, "LEFT MARGIN                       :  0  "},
      {7, "RIGHT MARGIN                      :  80 "},
      {8, "INITIAL FORM FEED?                :  NO  "},
      {9, "POST FORM FEED?                   :  YES "},
      {11, "SOURCE LISTING INDENTATION LEVEL  :  3  "},
      {12, "INDENTATION STYLE                 :  0 "},
      {13, "SUPPLY LINE NUMBERS               :  NO  "},
      {14, "EXTRACTIONS                       :  NO  "},
      {15, "ADD STRUCTURE OUTLINING           :  NO  "},
      {17, "INCLUDE LINE NUMBERS              :  YES "},
      {18, "IDENTIFIER LIST INDENTATION LEVEL :  5  "},
      {19, "SEARCH FOR                        :  ALL IDENTIFIERS      "},
      {20, "SORTING                           :  CASE INSENSITIVE "},
  };
  // The length of the text sets how many columns are read. A label fills columns 2 to 37 and the
  // value starts at 38, so LINES PER PAGE with its 4 characters of value is compared up to column
  // 41.
  for (const Row& r : rows) {
    std::string expected = r.text;
    EXPECT_EQ(text_at(r.row, 2, static_cast<int>(expected.size())), expected);
    EXPECT_EQ(ch(r.row, 1), ' ');
    EXPECT_EQ(attr(r.row, 2), 0x17);
  }
  for (int r : {1, 21, 22, 23}) EXPECT_EQ(trim_right(text_at(r, 1, 78)), "") << r;
  // The key line is 58 characters long and covers columns 11 to 68. The checks below pin both of
  // its ends and the frame line that goes on at columns 10 and 69.
  EXPECT_EQ(text_at(24, 11, 58), " F1:HELP  PGUP:TOP  PGDN:BOTTOM   F10:FINISHED   ESC:QUIT ");
  EXPECT_EQ(attr(24, 11), 0x38);
  EXPECT_EQ(attr(24, 68), 0x38);
  EXPECT_EQ(ch(24, 10), 205);
  EXPECT_EQ(ch(24, 69), 205);
  EXPECT_EQ(cursor_row(), 2);
  // Column 38 holds the blank before the value; the cursor waits on the value's first character.
  EXPECT_EQ(pc().video.cursor_column(), 39);
}

// The monochrome setting has to be made before the form starts, since the form is drawn with the
// attributes in force then. Space is pressed so that a value rewritten after the first drawing is
// checked too. The key line's 0x70 is 0x07 with foreground and background exchanged.
TEST_F(OptionsForm, MonochromeUsesTheNormalAttributeAndReverseKeyLine) {
  use_monochrome();
  run_form_on("<Space>");
  EXPECT_EQ(attr(2, 2), 0x07);
  EXPECT_EQ(attr(2, 39), 0x07);
  EXPECT_EQ(attr(10, 40), 0x07);
  EXPECT_EQ(attr(24, 11), 0x70);
}

TEST_F(OptionsForm, Navigation) {
  struct Case {
    std::string keys;
    int row;
  };
  // The edges differ: Up on row 2 stays there, while Down or Enter on row 20 goes round to row 2.
  // Rows 10 and 16 are skipped in both directions, also when the key ends the editing of a number.
  // Keys without a meaning on the field leave the cursor where it is.
  const Case cases[] = {
      {"", 2},
      {"<Up>", 2},
      {"<Down>", 3},
      {"<Enter><Enter>", 4},
      {"<PgDn>", 20},
      {"<PgDn><Down>", 2},
      {"<PgDn><Enter>", 2},
      {"<Down><Down><Down><Down><PgUp>", 2},
      {"<PgDn><Up><PgUp>", 2},
      {repeat("<Down>", 7), 9},
      {repeat("<Down>", 7) + "<Enter>", 11},
      {repeat("<Down>", 7) + "<Down>", 11},
      {repeat("<Down>", 7) + "<Enter><Up>", 9},
      {repeat("<Down>", 7) + "<Enter>4<Up>", 9},
      {repeat("<Down>", 7) + "<Enter><Enter>", 12},
      {"<PgDn><Up><Up><Up>", 17},
      {"<PgDn><Up><Up><Up><Up>", 15},
      {"<PgDn><Up><Up><Up><Up><Down>", 17},
      {"<PgDn><Up><Up><Up><Up><Enter>", 17},
      {"<PgDn><Up><Up><Up><Up><Up>", 14},
      {"<PgDn><Up>", 19},
      {"x", 2},
      {"<Down><Tab><F5>", 3},
  };
  for (const Case& c : cases) {
    settings = RunSettings();
    run_form_on(c.keys);
    EXPECT_EQ(cursor_row(), c.row) << c.keys;
  }
}

// The Up that ends the edit has two jobs: it stores the 4 typed over the default 3, and it moves
// past separator row 10 to row 9.
TEST_F(OptionsForm, UpFromTheEditedRowBelowASeparatorStoresTheValue) {
  run_form_on(to_row(11) + "4<Up>");
  EXPECT_EQ(cursor_row(), 9);
  EXPECT_EQ(settings.listing_indent_level, 4);
  EXPECT_EQ(text_at(11, 38, 3), " 4 ");
}

TEST_F(OptionsForm, SpaceFlipsToggles) {
  struct Case {
    int row;
    bool RunSettings::*flag;
    bool before;
  };
  // The flags are member pointers, so one loop can check the stored value and the shown text of
  // each toggle from its own default.
  const Case cases[] = {
      {2, &RunSettings::produce_identifier_list, false}, {3, &RunSettings::print_source_listing, false},
      {8, &RunSettings::initial_form_feed, false},       {9, &RunSettings::post_form_feed, true},
      {13, &RunSettings::supply_line_numbers, false},    {14, &RunSettings::extractions, false},
      {15, &RunSettings::structure_outlining, false},    {17, &RunSettings::include_line_numbers, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    settings = RunSettings();
    run_form_on(to_row(c.row) + "<Space>");
    EXPECT_EQ(settings.*c.flag, !c.before);
    EXPECT_EQ(text_at(c.row, 38, 5), c.before ? " NO  " : " YES ");
    EXPECT_EQ(cursor_row(), c.row);
    // The second run starts from the defaults again and flips twice, which shows that the field
    // returns to its first text as well as to its first value.
    settings = RunSettings();
    run_form_on(to_row(c.row) + "<Space><Space>");
    EXPECT_EQ(settings.*c.flag, c.before);
    EXPECT_EQ(text_at(c.row, 38, 5), c.before ? " YES " : " NO  ");
  }
}

// The two texts differ in length by two characters. Reading 23 columns shows that the end of CASE
// INSENSITIVE is blanked when the shorter CASE SENSITIVE is written over it.
TEST_F(OptionsForm, SortingShowsItsTwoTexts) {
  run_form_on("<PgDn><Space>");
  EXPECT_TRUE(settings.case_sensitive_sort);
  EXPECT_EQ(text_at(20, 38, 23), " CASE SENSITIVE        ");
  settings = RunSettings();
  run_form_on("<PgDn><Space><Space>");
  EXPECT_FALSE(settings.case_sensitive_sort);
  EXPECT_EQ(text_at(20, 38, 23), " CASE INSENSITIVE      ");
}

// The second run can use the same settings without a reset, because the first one pressed no key
// and so left the defaults in place.
TEST_F(OptionsForm, LetterOnAToggleChangesNothing) {
  run_form_on("");
  std::string before = screen();
  run_form_on("x");
  EXPECT_EQ(screen(), before);
  EXPECT_FALSE(settings.produce_identifier_list);
  EXPECT_EQ(cursor_row(), 2);
}

TEST_F(OptionsForm, LinesPerPageEntries) {
  struct Case {
    std::string typed;
    int value;
    std::string shown;  // columns 38-50
  };
  // The limits are 0 and 1000. An entry that is empty, too large or not a number brings back 60,
  // in the setting and on the screen. An accepted entry stays as typed, so 0060 is stored as 60
  // but shown with its zeros. Typing replaces characters: 1 over the first digit of 60 gives 10,
  // and after End a 5 is added to give 605.
  const Case cases[] = {
      {kClearNumber + "1001", 60, " 60          "},
      {kClearNumber + "0", 0, " 0           "},
      {kClearNumber, 60, " 60          "},
      {kClearNumber + "12a", 60, " 60          "},
      {kClearNumber + "0060", 60, " 0060        "},
      {kClearNumber + "1000", 1000, " 1000        "},
      {"1", 10, " 10          "},
      {"<End>5", 605, " 605         "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    settings = RunSettings();
    run_form_on(to_row(5) + c.typed + "<Enter>");
    EXPECT_EQ(settings.lines_per_page, c.value);
    EXPECT_EQ(text_at(5, 38, 13), c.shown);
    EXPECT_EQ(cursor_row(), 6);
  }
}

// Each field is tried with its highest value, which must be taken, and with the next number up,
// which must bring the default back. For the right margin that is 500, and then 501 giving 80.
TEST_F(OptionsForm, NumberFieldRanges) {
  struct Case {
    int row;
    int RunSettings::*setting;
    const char* highest;
    int highest_value;
    const char* too_high;
    int default_value;
    const char* reset_text;
  };
  const Case cases[] = {
      {6, &RunSettings::left_margin, "80", 80, "81", 0, " 0 "},
      {7, &RunSettings::right_margin, "500", 500, "501", 80, " 80 "},
      {11, &RunSettings::listing_indent_level, "10", 10, "11", 3, " 3 "},
      {12, &RunSettings::indent_style, "2", 2, "3", 0, " 0 "},
      {18, &RunSettings::id_list_indent_level, "80", 80, "81", 5, " 5 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    settings = RunSettings();
    run_form_on(to_row(c.row) + kClearNumber + c.highest + "<Enter>");
    EXPECT_EQ(settings.*c.setting, c.highest_value);
    EXPECT_EQ(trim_right(text_at(c.row, 39, 12)), c.highest);

    settings = RunSettings();
    run_form_on(to_row(c.row) + kClearNumber + c.too_high + "<Enter>");
    EXPECT_EQ(settings.*c.setting, c.default_value);
    // The reset text is padded to 13 columns, so digits of the rejected entry that stay on the
    // screen make the comparison fail.
    EXPECT_EQ(text_at(c.row, 38, 13), c.reset_text + std::string(13 - std::string(c.reset_text).size(), ' '));
  }
}

// F2 ends the edit before the sample opens, so the digit just typed is stored and picks the style
// that is shown.
TEST_F(OptionsForm, IndentationStyleSampleOnF2) {
  run_form_on(to_row(12) + "2<F2>");
  EXPECT_EQ(settings.indent_style, 2);
  EXPECT_EQ(text_at(7, 35, 9), " STYLE 2 ");
  EXPECT_EQ(text_at(10, 22, 4), "   {");

  settings = RunSettings();
  run_form_on(to_row(12) + "1<F2>");
  EXPECT_EQ(text_at(7, 35, 9), " STYLE 1 ");

  // A key closes the sample and the form waits on the same row.
  settings = RunSettings();
  run_form_on(to_row(12) + "1<F2>x");
  EXPECT_EQ(cursor_row(), 12);
  // Row 7 held the title of the sample; its label being back shows that the form under the window
  // was restored.
  EXPECT_EQ(text_at(7, 2, 36), "RIGHT MARGIN                      : ");
}

// Three cases: style 0 on the style row, and style 2 with the cursor on row 2 and on row 11. Each
// is compared with a screen taken on the same row without F2.
TEST_F(OptionsForm, F2ShowsNothingWithStyleZeroOrOnAnotherRow) {
  run_form_on(to_row(12));
  std::string form = screen();
  settings = RunSettings();
  run_form_on(to_row(12) + "<F2>");
  EXPECT_EQ(screen(), form);
  EXPECT_EQ(cursor_row(), 12);

  run_form_on("");
  form = screen();
  settings = RunSettings();
  // The style is set directly and not typed. Without show_presets the form draws its initial texts
  // whatever the settings hold, so the earlier screen still fits.
  settings.indent_style = 2;
  run_form_on("<F2>");
  EXPECT_EQ(screen(), form);

  settings = RunSettings();
  run_form_on(to_row(11));
  form = screen();
  settings = RunSettings();
  settings.indent_style = 2;
  run_form_on(to_row(11) + "<F2>");
  EXPECT_EQ(screen(), form);
}

// The x that closes the help must not reach the number field. Had it been typed there, the screen
// would differ from the one saved before F1.
TEST_F(OptionsForm, F1ShowsTheFieldHelpAndAnyKeyRestoresTheForm) {
  run_form_on(to_row(5));
  std::string form = screen();
  settings = RunSettings();
  run_form_on(to_row(5) + "<F1>");
  EXPECT_EQ(trim_right(text_at(6, 15, 46)), "Enter the number of lines per page.  Enter a 0");
  settings = RunSettings();
  run_form_on(to_row(5) + "<F1>x");
  EXPECT_EQ(screen(), form);
  EXPECT_EQ(cursor_row(), 5);
  EXPECT_EQ(settings.lines_per_page, 60);

  // On a toggle the F1 is still waiting when the help opens; it is dropped.
  settings = RunSettings();
  run_form_on("<F1>");
  EXPECT_EQ(trim_right(text_at(6, 15, 46)), "Answering 'Yes' causes QUORLIN to produce a");
}

TEST_F(OptionsForm, OutputFileSpaceCyclesScreenAndPrinter) {
  // The index is the number of presses, and entry 0 is the state before the first. The blanks
  // after SCREEN show that the last letter of the longer PRINTER is wiped.
  const char* shown[] = {" SCREEN  ", " PRINTER ", " SCREEN  ", " PRINTER "};
  const char* target[] = {"SCREEN", "PRINTER", "SCREEN", "PRINTER"};
  for (int n = 1; n <= 3; ++n) {
    settings = RunSettings();
    run_form_on(to_row(4) + repeat("<Space>", n));
    EXPECT_EQ(settings.output_target, target[n]);
    EXPECT_EQ(text_at(4, 38, 9), shown[n]);
    EXPECT_EQ(cursor_row(), 4);
  }
}

TEST_F(OptionsForm, SearchForSpaceCyclesTheFourModes) {
  // The first mode stands again at the end because the fourth press comes back to it.
  const char* modes[] = {"ALL IDENTIFIERS", "FUNCTIONS", "VARIABLES", "#DEFINED VARIABLES", "ALL IDENTIFIERS"};
  for (int n = 1; n <= 4; ++n) {
    settings = RunSettings();
    run_form_on(to_row(19) + repeat("<Space>", n));
    EXPECT_EQ(settings.search_for, modes[n]);
    std::string expected = std::string(" ") + modes[n];
    // All 38 columns are compared, since a shorter mode such as VARIABLES must blank what a longer
    // one left behind.
    EXPECT_EQ(text_at(19, 38, 38), expected + std::string(38 - expected.size(), ' '));
  }
}

TEST_F(OptionsForm, SearchForKeepsATypedNameInItsCase) {
  // Fifteen Dels, the length of ALL IDENTIFIERS; a shorter name typed over it would keep the rest
  // of the old text.
  std::string clear = repeat("<Del>", 15);
  type_keys(to_row(19) + clear + "main<F10>");
  run_options_form(pc().dos, settings);
  EXPECT_EQ(settings.search_for, "main");
  EXPECT_EQ(text_at(19, 38, 6), " main ");

  // Space on a typed name gives ALL IDENTIFIERS again.
  settings = RunSettings();
  // Enter moves on to row 20 and Up comes back, so Space is pressed on a field entered anew and
  // not while the name is being typed.
  run_form_on(to_row(19) + clear + "main<Enter><Up><Space>");
  EXPECT_EQ(settings.search_for, "ALL IDENTIFIERS");
  EXPECT_EQ(text_at(19, 38, 17), " ALL IDENTIFIERS ");
}

// Esc ends the program instead of returning, so run_to_exit catches the exit and gives its status.
// The screen must be left as a command line expects it: blank, normal attribute, cursor visible at
// the top left and no key waiting. The toggle flipped before Esc stays flipped, as there is no
// cancel.
TEST_F(OptionsForm, EscEndsTheProgramOnAClearedScreen) {
  type_keys("<Space><Esc>");
  EXPECT_EQ(run_to_exit([this] { run_options_form(pc().dos, settings); }), 0);
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(attr(12, 40), 0x07);
  EXPECT_EQ(screen_state().current_attribute, 0x07);
  EXPECT_EQ(cursor_row(), 0);
  EXPECT_EQ(pc().video.cursor_column(), 0);
  EXPECT_TRUE(pc().video.cursor_visible());
  EXPECT_FALSE(pc().keyboard.has_key());
  EXPECT_TRUE(settings.produce_identifier_list);
}

// Esc passes the entry through the same range check as Enter: 75 is stored, while 2000 is above
// the limit of 1000 and gives the default 60.
TEST_F(OptionsForm, EscWhileANumberIsEditedStoresItFirst) {
  type_keys(to_row(5) + kClearNumber + "75<Esc>");
  EXPECT_EQ(run_to_exit([this] { run_options_form(pc().dos, settings); }), 0);
  EXPECT_EQ(settings.lines_per_page, 75);
  EXPECT_EQ(screen(), "");

  settings = RunSettings();
  type_keys(to_row(5) + kClearNumber + "2000<Esc>");
  EXPECT_EQ(run_to_exit([this] { run_options_form(pc().dos, settings); }), 0);
  EXPECT_EQ(settings.lines_per_page, 60);
}

// F10 while a number is being edited must store it and then leave the form in one press, with the
// form still drawn.
TEST_F(OptionsForm, F10RightAfterEditingKeepsTheValueAndTheForm) {
  type_keys(to_row(5) + kClearNumber + "75<F10>");
  run_options_form(pc().dos, settings);
  EXPECT_EQ(settings.lines_per_page, 75);
  EXPECT_EQ(text_at(5, 2, 40), "LINES PER PAGE                    :  75 ");

  // On a toggle the F10 is still waiting; the form takes it away.
  settings = RunSettings();
  type_keys("<Space><Down><Space><F10>");
  run_options_form(pc().dos, settings);
  EXPECT_TRUE(settings.produce_identifier_list);
  EXPECT_TRUE(settings.print_source_listing);
  EXPECT_FALSE(pc().keyboard.has_key());
}

// press_now puts the key in the keyboard before the form starts, unlike type_keys, whose keys are
// for the form's own reads. Had the form read this one, row 2 would show YES.
TEST_F(OptionsForm, TypedAheadKeysAreDropped) {
  // A key already waiting when the form starts is dropped unread.
  press_now("<Space>");
  run_form_on("");
  EXPECT_FALSE(settings.produce_identifier_list);
  EXPECT_EQ(text_at(2, 38, 5), " NO  ");
}

// The minus sign counts as a non-digit, so a negative entry is refused before its range matters,
// and so is an empty one. Leading zeros pass, which is why the form can take 0060.
TEST(NumberText, IntToTextAndHasNonDigit) {
  EXPECT_EQ(int_to_text(0), "0");
  EXPECT_EQ(int_to_text(1000), "1000");
  EXPECT_EQ(int_to_text(-32768), "-32768");
  EXPECT_TRUE(has_non_digit(""));
  EXPECT_TRUE(has_non_digit("12a"));
  EXPECT_TRUE(has_non_digit(" 1"));
  EXPECT_TRUE(has_non_digit("-1"));
  EXPECT_FALSE(has_non_digit("0060"));
}

// Puts a C source, a text file and a subdirectory into the working directory, so that a typed name
// can meet an existing file, a new one or a missing directory.
class OutputFileName : public OptionsForm {
 protected:
  void SetUp() override {
    start_in("C:\\WORK");
    write_host_file("C:\\WORK\\prog.c", "int x;\r\n");
    write_host_file("C:\\WORK\\notes.txt", "kept\r\n");
    make_host_directory("C:\\WORK\\SUB");
  }
  // The box's text area: screen rows 7-12, columns 18-63.
  std::string box_line(int window_row) { return trim_right(text_at(7 + window_row, 18, 46)); }
  // Six Dels for the six letters of SCREEN. Names of six characters or more can be typed straight
  // over it; a shorter one would keep its last letters.
  static std::string clear_name() { return repeat("<Del>", 6); }
};

TEST_F(OutputFileName, NewFileInAnExistingDirectoryIsStoredUpperCased) {
  run_form_on(to_row(4) + "out.txt<Enter>");
  EXPECT_EQ(settings.output_target, "OUT.TXT");
  EXPECT_EQ(text_at(4, 38, 10), " OUT.TXT  ");
  EXPECT_EQ(cursor_row(), 5);
  // Taking the name does not create the file; the form stores the text and nothing more.
  EXPECT_FALSE(host_file_exists("C:\\WORK\\out.txt"));
}

TEST_F(OutputFileName, SlashesAreReadAsBackslashes) {
  run_form_on(to_row(4) + clear_name() + "sub/new.txt<Enter>");
  EXPECT_EQ(settings.output_target, "SUB\\NEW.TXT");
  EXPECT_EQ(text_at(4, 39, 11), "SUB\\NEW.TXT");
}

// PRINTER has one letter more than SCREEN, so it replaces the whole text without clearing, and no
// warning box stops the move to row 5.
TEST_F(OutputFileName, ScreenAndPrinterTypedExactlyAreTakenAsTyped) {
  run_form_on(to_row(4) + "PRINTER<Enter>");
  EXPECT_EQ(settings.output_target, "PRINTER");
  EXPECT_EQ(cursor_row(), 5);
}

// The name is found whatever its case, and the .c ending picks the stronger message. The keys run
// out at the question, so the box is still open when the checks read it.
TEST_F(OutputFileName, ExistingFileWarnings) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"prog.c", "You will be overwriting an existing C file."},
      {"PROG.C", "You will be overwriting an existing C file."},
      {"Prog.C", "You will be overwriting an existing C file."},
      {"notes.txt", "This file exists and will be overwritten."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    settings = RunSettings();
    run_form_on(to_row(4) + c.typed + "<Enter>");
    EXPECT_EQ(box_line(1), std::string(11, ' ') + " *** W A R N I N G ***");
    EXPECT_EQ(box_line(3), c.message);
    EXPECT_EQ(box_line(4), "Do you wish to continue (Y/N)?");
    EXPECT_EQ(ch(6, 16), 201);
    EXPECT_EQ(ch(13, 65), 188);
    EXPECT_EQ(attr(10, 18), 0x17);
    EXPECT_EQ(attr(6, 16), 0x14);
    // The cursor follows the window's cursor, after the question.
    EXPECT_EQ(cursor_row(), 11);
    // The question starts at column 18, has 30 characters and is followed by one blank, which puts
    // the cursor at column 49.
    EXPECT_EQ(pc().video.cursor_column(), 18 + 31);
  }
}

// The link's target does not exist, so a check that follows the link would call the name new. The
// directory entry is there all the same, and the form must warn.
TEST_F(OutputFileName, LinkThatLeadsNowhereGetsTheExistingFileWarning) {
  ASSERT_EQ(symlink("/nonexistent/elsewhere.txt", host_file_path("C:\\WORK\\out.txt").c_str()), 0);
  std::string warning;
  // The box is gone once the form goes on, so its text is read at the moment the keys run out; the
  // n typed there then answers it.
  when_keys_run_out([&] {
    warning = box_line(3);
    type_keys("n");
  });
  run_form_on(to_row(4) + "out.txt<Enter>");
  EXPECT_EQ(warning, "This file exists and will be overwritten.");
  EXPECT_EQ(settings.output_target, "SCREEN");
}

TEST_F(OutputFileName, AnswersToTheWarning) {
  run_form_on(to_row(4));
  // The warning box covers rows 6 to 13. They are saved here without a box, to show after each
  // answer that they were put back.
  const std::string form_rows_6_to_13 = [this] {
    std::string rows;
    for (int r = 6; r <= 13; ++r) rows += text_at(r, 0, 80) + "\n";
    return rows;
  }();
  struct Case {
    const char* keys;  // the answer, then the key that ended the entry acts
    const char* target;
    int row;
  };
  // n, N and Esc bring SCREEN back; Y, y and even x accept the name. After a refusal the key that
  // ended the entry still counts in part: Enter and Down stay on row 4, while Up goes to row 3 and
  // PgDn to row 20.
  const Case cases[] = {
      {"prog.c<Enter>n", "SCREEN", 4},     {"prog.c<Enter>N", "SCREEN", 4},    {"prog.c<Down>n", "SCREEN", 4},
      {"prog.c<Enter>Y", "PROG.C", 5},     {"prog.c<Enter>y", "PROG.C", 5},    {"prog.c<Enter><Esc>", "SCREEN", 4},
      {"prog.c<Enter>x", "PROG.C", 5},     {"prog.c<PgDn>n", "SCREEN", 20},    {"prog.c<Up>n", "SCREEN", 3},
      {"PROG.C<Enter><Esc>", "SCREEN", 4}, {"prog.c<Down><Esc>", "SCREEN", 4}, {"notes.txt<Enter><Esc>", "SCREEN", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    settings = RunSettings();
    run_form_on(to_row(4) + c.keys);
    EXPECT_EQ(settings.output_target, c.target);
    EXPECT_EQ(cursor_row(), c.row);
    if (std::string(c.target) == "SCREEN") {
      EXPECT_EQ(text_at(4, 38, 33), " SCREEN" + std::string(26, ' '));
    } else {
      EXPECT_EQ(text_at(4, 38, 8), " PROG.C ");
    }
    std::string rows;
    for (int r = 6; r <= 13; ++r) rows += text_at(r, 0, 80) + "\n";
    EXPECT_EQ(rows, form_rows_6_to_13);
  }
}

// F1 is the key that ended the entry. The warning comes first, and after the n the help still
// opens, with SCREEN already back in the field.
TEST_F(OutputFileName, F1AfterARejectedNameShowsTheOutputFileHelp) {
  run_form_on(to_row(4) + "prog.c<F1>n");
  EXPECT_EQ(settings.output_target, "SCREEN");
  EXPECT_EQ(trim_right(text_at(6, 15, 46)), "Press the <SPACE BAR> to toggle between");
}

TEST_F(OutputFileName, MissingDirectoryShowsTheErrorAndPutsScreenBack) {
  // These checks run while the error box is open, because the x typed at their end closes it. The
  // cursor is hidden there, as any key will do, and must be visible again afterwards.
  when_keys_run_out([this] {
    EXPECT_EQ(box_line(1), std::string(13, ' ') + " *** E R R O R ***");
    EXPECT_EQ(box_line(3), "Subdirectory does not exist.  Press any key");
    EXPECT_EQ(box_line(4), "to continue...");
    EXPECT_FALSE(pc().video.cursor_visible());
    type_keys("x");
  });
  run_form_on(to_row(4) + clear_name() + "nodir/x.txt<Enter>");
  EXPECT_EQ(settings.output_target, "SCREEN");
  EXPECT_EQ(text_at(4, 38, 33), " SCREEN" + std::string(26, ' '));
  // Enter does not move on after the error: the cursor stays on the field so that another name can
  // be typed.
  EXPECT_EQ(cursor_row(), 4);
  EXPECT_TRUE(pc().video.cursor_visible());
  EXPECT_EQ(text_at(8, 2, 41), "INITIAL FORM FEED?                :  NO  ");
}

// An accepted name is not remembered as accepted. Up returns to the field and Down leaves it
// again, which repeats the search and the question.
TEST_F(OutputFileName, MovingThroughAnAcceptedExistingNameWarnsAgain) {
  run_form_on(to_row(4) + "prog.c<Enter>y<Up><Down>");
  EXPECT_EQ(box_line(3), "You will be overwriting an existing C file.");
}

TEST_F(OutputFileName, SpaceOnAFileNameGivesScreen) {
  run_form_on(to_row(4) + "out.txt<Enter><Up><Space>");
  EXPECT_EQ(settings.output_target, "SCREEN");
  EXPECT_EQ(text_at(4, 38, 33), " SCREEN" + std::string(26, ' '));
  EXPECT_EQ(cursor_row(), 4);
}

// The cleared field stays blank and the cursor moves on; SCREEN is not put back for an empty name.
TEST_F(OutputFileName, EmptyNameGoesThroughTheSearchLikeAnyName) {
  // No file answers to an empty name, so it is taken as a new file; the run
  // later reports that it cannot open it.
  run_form_on(to_row(4) + clear_name() + "<Enter>");
  EXPECT_EQ(settings.output_target, "");
  EXPECT_EQ(trim_right(text_at(4, 38, 33)), "");
  EXPECT_EQ(cursor_row(), 5);
}

// Long typed names stay in their field: columns 39 to 78 of their row show
// a window of the name, and every other cell of the form is as it was
// drawn, also after a rejected name, a name written back upper-cased, and
// Space on a typed name.
TEST_F(OutputFileName, LongNamesNeverWriteOutsideTheirField) {
  run_form_on("");
  const auto form = pc().video.cells();
  // The long names have 60 characters: within the limit of 64, but more than the 40 columns of the
  // field, so the field has to scroll.
  const std::string long_dir = "nodir/" + std::string(54, 'q');  // 60 characters
  const std::string long_file = "sub/" + std::string(52, 'n') + ".txt";
  const std::string long_name = std::string(60, 'v');
  struct Case {
    std::string keys;
    int row;
    std::string shown;  // columns 38-78 of the row
  };
  const Case cases[] = {
      {to_row(4) + clear_name() + long_dir + "<Enter>x", 4, " SCREEN"},
      {to_row(4) + clear_name() + long_file + "<Enter>", 4, " SUB\\" + std::string(36, 'N')},
      {to_row(4) + clear_name() + long_file + "<Enter><Up><Space>", 4, " SCREEN"},
      {to_row(19) + repeat("<Del>", 15) + long_name + "<Enter>", 19, " " + std::string(39, 'v') + " "},
      {to_row(19) + repeat("<Del>", 15) + long_name + "<Enter><Up><Space>", 19, " ALL IDENTIFIERS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    settings = RunSettings();
    run_form_on(c.keys);
    std::string shown = c.shown + std::string(41 - c.shown.size(), ' ');
    EXPECT_EQ(text_at(c.row, 38, 41), shown);
    // Cells are numbered row by row, 80 to a row: cell 358 is row 4, column 38. The field's own
    // columns are left out, having been compared above.
    for (int index = 0; index < platform::kCells; ++index) {
      int r = index / 80;
      int column = index % 80;
      if (r == c.row && column >= 38 && column <= 78) continue;
      ASSERT_EQ(pc().video.cell_at(index), form[index]) << "cell " << r << "," << column;
    }
  }
}

// The command line's presets show as the fields show the same values after
// a change on the form; fields at their defaults keep their initial text.
TEST_F(OptionsForm, PresetValuesShowAsAfterTheSameChange) {
  settings.produce_identifier_list = true;
  settings.post_form_feed = false;
  settings.output_target = "XREF.TXT";
  settings.lines_per_page = 20;
  settings.search_for = "main";
  settings.case_sensitive_sort = true;
  type_keys("");
  // Called directly because run_form_on leaves show_presets off, and the form would then draw its
  // initial texts instead of these values.
  EXPECT_THROW(run_options_form(pc().dos, settings, true), platform::KeyScriptEnded);
  EXPECT_EQ(text_at(2, 38, 5), " YES ");
  EXPECT_EQ(text_at(3, 38, 5), " NO  ");
  EXPECT_EQ(text_at(4, 38, 10), " XREF.TXT ");
  EXPECT_EQ(text_at(5, 38, 6), " 20   ");
  EXPECT_EQ(text_at(6, 38, 4), " 0  ");
  EXPECT_EQ(text_at(9, 38, 5), " NO  ");
  EXPECT_EQ(text_at(19, 38, 18), " main             ");
  EXPECT_EQ(text_at(20, 38, 18), " CASE SENSITIVE   ");
  EXPECT_EQ(attr(2, 39), 0x17);

  // The second run uses values the form itself cycles through, where the first had a typed file
  // name and a typed identifier.
  settings = RunSettings();
  settings.output_target = "PRINTER";
  settings.search_for = "FUNCTIONS";
  type_keys("");
  EXPECT_THROW(run_options_form(pc().dos, settings, true), platform::KeyScriptEnded);
  EXPECT_EQ(text_at(4, 38, 10), " PRINTER  ");
  EXPECT_EQ(text_at(19, 38, 11), " FUNCTIONS ");
}
