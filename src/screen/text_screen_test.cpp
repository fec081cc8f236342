/*
 * Checks the text screen routines against a headless machine by reading back cells, attributes,
 * the cursor and the shared screen state. Most tests draw first and then compare single cells or
 * whole rows; the key tests queue input before reading it. Several expect the current attribute to
 * be 7 at the start, the default of a fresh ScreenState.
 */
#include "screen/text_screen.h"

#include "screen/screen_state.h"
#include "test_support.h"

class TextScreen : public HeadlessTest {};

// The odd length tells the two roundings apart: 80 / 2 - 17 / 2 is 32, while (80 - 17) / 2 would
// be 31.
TEST_F(TextScreen, PrintCentredTruncatesEachQuotient) {
  print_centred(3, "123456789012345678", 80, 7);  // 18 characters
  EXPECT_EQ(ch(3, 31), '1');
  print_centred(4, "12345678901234567", 80, 7);  // 17 characters
  EXPECT_EQ(ch(4, 32), '1');
}

TEST_F(TextScreen, PrintAtPutsCursorAfterTextAndContinuesOnNextRow) {
  print_at(2, 78, "abcd", 0x1E);
  EXPECT_EQ(text_at(2, 78, 2), "ab");
  EXPECT_EQ(text_at(3, 0, 2), "cd");
  EXPECT_EQ(attr(3, 1), 0x1E);
  int r, c;
  read_cursor(r, c);
  EXPECT_EQ(r, 2);
  // 78 + 4, kept on the starting row although the text itself ran on to row 3.
  EXPECT_EQ(c, 82);
}

TEST_F(TextScreen, ColourAttributeSelection) {
  print_at(0, 0, "x", 23);
  EXPECT_EQ(attr(0, 0), 23);
  EXPECT_EQ(screen_state().current_attribute, 7);  // a direct request leaves it
  clear_screen(23);
  EXPECT_EQ(screen_state().current_attribute, 23);
  // clear_screen made 23 current, so the -1 request picks it up.
  print_at(1, 0, "y", kCurrentAttr);
  EXPECT_EQ(attr(1, 0), 23);
  EXPECT_EQ(attr(24, 79), 23);
}

// Covers the two fallbacks: text and clear_region turn to 0x70, clear_screen and blank_span to 7.
// 0x78 belongs to the monochrome set and is kept.
TEST_F(TextScreen, MonochromeAttributeSelection) {
  use_monochrome();
  print_at(0, 0, "x", 27);
  EXPECT_EQ(attr(0, 0), 0x70);
  clear_screen(27);
  EXPECT_EQ(attr(5, 5), 7);
  EXPECT_EQ(screen_state().current_attribute, 7);
  print_at(1, 0, "y", 0x78);
  EXPECT_EQ(attr(1, 0), 0x78);
  clear_region(2, 0, 2, 79, 0x17);
  EXPECT_EQ(attr(2, 0), 0x70);
  blank_span(3, 0, 3, 5, 0x1F);
  EXPECT_EQ(attr(3, 5), 7);
}

TEST_F(TextScreen, MonochromeCurrentOutsideTheSetBecomesNormal) {
  use_monochrome();
  // Set directly, because clear_screen would already have replaced 0x17 with 7 on this display.
  screen_state().current_attribute = 0x17;
  print_at(0, 0, "x", kCurrentAttr);
  EXPECT_EQ(attr(0, 0), 7);
  EXPECT_EQ(screen_state().current_attribute, 7);
}

// Three characters fit in columns 77 to 79; the fourth wraps, and here the cursor follows it,
// unlike after print_at.
TEST_F(TextScreen, PrintAtTtyWritesPercentAsItselfAndWraps) {
  print_at_tty(5, 77, "%d%s", 0x79);
  EXPECT_EQ(text_at(5, 77, 3), "%d%");
  EXPECT_EQ(text_at(6, 0, 1), "s");
  EXPECT_EQ(attr(6, 0), 0x79);
  EXPECT_EQ(screen_state().current_attribute, 7);
  int r, c;
  read_cursor(r, c);
  EXPECT_EQ(r, 6);
  EXPECT_EQ(c, 1);
}

TEST_F(TextScreen, PrintAtTtyLineFeedReturnsToColumnZero) {
  print_at_tty(1, 10, "a\nb", 7);
  EXPECT_EQ(ch(1, 10), 'a');
  EXPECT_EQ(ch(2, 0), 'b');
}

TEST_F(TextScreen, SortingBox) {
  print_centred_boxed(10, " --- SORTING --- ", 80, BoxStyle::Double, kCurrentAttr);
  // Text at columns 32-48, box from column 30 to 51.
  EXPECT_EQ(row(10), std::string(30, ' ') + "║  --- SORTING ---   ║");
  EXPECT_EQ(ch(9, 30), 201);
  EXPECT_EQ(ch(9, 51), 187);
  EXPECT_EQ(ch(11, 30), 200);
  EXPECT_EQ(ch(11, 51), 188);
  EXPECT_EQ(ch(11, 40), 205);
}

TEST_F(TextScreen, FullScreenDoubleBox) {
  draw_box(0, 0, 24, 79, BoxStyle::Double, kCurrentAttr);
  EXPECT_EQ(ch(0, 0), 201);
  EXPECT_EQ(ch(0, 79), 187);
  EXPECT_EQ(ch(24, 0), 200);
  EXPECT_EQ(ch(24, 79), 188);
  EXPECT_EQ(ch(12, 0), 186);
  EXPECT_EQ(ch(12, 79), 186);
  EXPECT_EQ(ch(0, 40), 205);
  // The outline leaves the inside alone, so a box can go around text already drawn.
  EXPECT_EQ(ch(12, 40), ' ');
}

TEST_F(TextScreen, ShadedBoxAndSingleBox) {
  draw_box(1, 1, 3, 5, BoxStyle::Shaded, 7);
  EXPECT_EQ(ch(1, 1), 177);
  EXPECT_EQ(ch(3, 5), 177);
  EXPECT_EQ(ch(2, 5), 177);
  draw_box(5, 1, 7, 5, BoxStyle::Single, 7);
  EXPECT_EQ(row(5), " ┌───┐");
  EXPECT_EQ(row(6), " │   │");
  EXPECT_EQ(row(7), " └───┘");
}

TEST_F(TextScreen, MoveCursorClamps) {
  move_cursor(30, 100);
  int r, c;
  read_cursor(r, c);
  EXPECT_EQ(r, 24);
  EXPECT_EQ(c, 79);
}

TEST_F(TextScreen, CursorShape) {
  hide_cursor();
  EXPECT_FALSE(pc().video.cursor_visible());
  // The start line reads 6 even while hidden, so the hiding bit is not part of it.
  EXPECT_EQ(pc().video.cursor_start_line(), 6);
  show_cursor();
  EXPECT_TRUE(pc().video.cursor_visible());
  use_monochrome();
  show_cursor();
  EXPECT_EQ(pc().video.cursor_start_line(), 12);
  EXPECT_EQ(pc().video.cursor_end_line(), 13);
}

TEST_F(TextScreen, KeyTranslation) {
  EXPECT_EQ(peek_key(), -1);
  press_now("<F10>");
  // Character 0 with scan code 3 must give 0, and character 0 with scan code 0 must give -2;
  // neither may be mistaken for the -1 of an empty buffer.
  pc().keyboard.push({0, 3});  // Ctrl-2
  pc().keyboard.push({0, 0});
  press_now("a");
  EXPECT_EQ(peek_key(), 0xC4);
  EXPECT_EQ(read_key(), 0xC4);
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(read_key(), -2);
  EXPECT_EQ(read_key(), 'a');
  EXPECT_EQ(peek_key(), -1);
}

TEST_F(TextScreen, PressSpacePromptWaitsForSpace) {
  // The three keys before the space must be swallowed, leaving the script used up.
  type_keys("xy<Enter> ");
  press_space_prompt(15, 0x79);
  // The prompt has 29 characters, so it starts at 40 - 14 = 26; its trailing space does not appear
  // in the compared row.
  EXPECT_EQ(row(15), std::string(26, ' ') + " PRESS SPACE BAR TO CONTINUE");
  EXPECT_EQ(attr(15, 26), 0x79);
  EXPECT_TRUE(pc().video.cursor_visible());
  EXPECT_TRUE(pc().keyboard.script_used_up());
}

TEST_F(TextScreen, BlankSpanRunsInReadingOrder) {
  for (int r = 0; r < 3; ++r) print_at(r, 0, std::string(80, 'x'), 7);
  // Runs from cell 70 to cell 2 * 80 + 5 = 165, so column 0 of row 1 is blanked although it lies
  // left of column 70.
  blank_span(0, 70, 2, 5, 0x30);
  EXPECT_EQ(ch(0, 69), 'x');
  EXPECT_EQ(ch(0, 70), ' ');
  EXPECT_EQ(ch(1, 0), ' ');
  EXPECT_EQ(ch(2, 5), ' ');
  EXPECT_EQ(ch(2, 6), 'x');
  EXPECT_EQ(screen_state().current_attribute, 0x30);
}

TEST_F(TextScreen, ClearRegionLeavesCurrentAttribute) {
  clear_region(23, 0, 24, 79, 0x30);
  EXPECT_EQ(attr(23, 0), 0x30);
  EXPECT_EQ(screen_state().current_attribute, 7);
}

// Needs no machine, hence no fixture. The cases include a value that exactly fills its width,
// 123,456 in 7, and one that outgrows it, 1,234,567 in 7.
TEST(FormatCount, Table) {
  struct Case {
    double value;
    int width, decimals;
    const char* expected;
  } cases[] = {
      {65535, 6, 0, "65,535"}, {0, 7, 0, "      0"},         {-2500, 7, 0, " -2,500"},  {12345, 7, 0, " 12,345"},
      {1234, 7, 0, "  1,234"}, {-250, 7, 0, "   -250"},      {999, 3, 0, "999"},        {1234.5, 8, 1, " 1,234.5"},
      {0.5, 5, 2, " 0.50"},    {1234567, 7, 0, "1,234,567"}, {123456, 7, 0, "123,456"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_count(c.value, c.width, c.decimals), c.expected) << c.value;
}

TEST_F(TextScreen, PrinterStatusFollowsThePrinter) {
  EXPECT_EQ(printer_status(), PrinterStatus::IoError);  // no printer attached
  // The status is asked of the machine at each call, so the replacement printer shows at once.
  pc().printer = platform::Printer("|lpr");
  EXPECT_EQ(printer_status(), PrinterStatus::Ready);
}
