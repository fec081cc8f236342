/*
 * Checks the window kit by reading characters and attributes back from a headless screen. Most
 * tests open the same small window through the fixture, write into it and compare rows of its text
 * area, which start at screen row 6, column 12. Tests of restoring first fill the screen with a
 * pattern, so a wrong cell stands out. The error pop-up waits for a key, so its checks are queued
 * as a callback before it is called.
 */
#include "screen/window_kit.h"

#include <string>

#include "screen/screen_state.h"
#include "test_support.h"

namespace {

// A window on rows 5-10, columns 10-29: text area rows 6-9, columns 12-27
// (16 wide, 4 high).
class WindowKit : public HeadlessTest {
 protected:
  TextWindow w;
  // Returns void because ASSERT_EQ needs that; a failed open ends this helper but not the test
  // that called it.
  void open_test_window(bool save_under = false) {
    define_window(w, 5, 10, 6, 20);
    w.text_attr = 32;
    w.border_attr = 16;
    w.save_under = save_under;
    ASSERT_EQ(open_window(w), 1);
  }
  // Row r of the text area, trimmed.
  std::string area_row(int r) { return trim_right(text_at(6 + r, 12, 16)); }
};

// The glyph is a string because a box character takes several bytes in UTF-8.
std::string repeat(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

void fill_screen_with_pattern(platform::Video& video) {
  for (int i = 0; i < platform::kCells; ++i) {
    // A row of 80 is no multiple of 26, so each row starts two letters further on than the one
    // above, and a cell put back one row or column off shows up.
    video.store(i, static_cast<uint8_t>('A' + i % 26), static_cast<uint8_t>(i % 128));
  }
}

}  // namespace

TEST_F(WindowKit, OpenDrawsDoubleBorderAndBlanksInterior) {
  open_test_window();
  EXPECT_EQ(row(5), std::string(10, ' ') + "╔" + repeat("═", 18) + "╗");
  EXPECT_EQ(row(10), std::string(10, ' ') + "╚" + repeat("═", 18) + "╝");
  EXPECT_EQ(ch(7, 10), 186);
  EXPECT_EQ(ch(7, 29), 186);
  EXPECT_EQ(ch(10, 10), 200);
  EXPECT_EQ(ch(10, 29), 188);
  EXPECT_EQ(ch(7, 11), ' ');
  EXPECT_EQ(ch(7, 28), ' ');
}

TEST_F(WindowKit, PaletteEntriesOnColour) {
  open_test_window();
  EXPECT_EQ(attr(5, 10), 0x14);
  EXPECT_EQ(attr(10, 20), 0x14);
  EXPECT_EQ(attr(7, 11), 0x17);
  EXPECT_EQ(attr(7, 20), 0x17);
  window_write("x", w);
  EXPECT_EQ(attr(6, 12), 0x17);
}

TEST_F(WindowKit, PaletteEntriesOnMonochrome) {
  // Comes before the window opens, since the first use settles the colours for the adapter
  // present.
  use_monochrome();
  open_test_window();
  EXPECT_EQ(attr(5, 10), 0x70);
  EXPECT_EQ(attr(8, 29), 0x70);
  EXPECT_EQ(attr(7, 11), 0x07);
  window_print_at(0, 0, "x", w);
  EXPECT_EQ(attr(6, 12), 0x07);
}

// These values are not palette entries, so they bypass the two settled window colours and are
// mapped for the adapter at each call.
TEST_F(WindowKit, OtherAttributesAreLiteralAndMappedOnMonochrome) {
  EXPECT_EQ(window_attribute(0x1E), 0x1E);
  use_monochrome();
  EXPECT_EQ(window_attribute(0x1E), 7);
  EXPECT_EQ(window_attribute(0x78), 0x78);
}

// Row 20 with height 10 would end at 29 and column 70 with width 20 at 89; both stop at the
// screen's edge.
TEST_F(WindowKit, DefineClampsToTheScreen) {
  define_window(w, 20, 70, 10, 20);
  EXPECT_EQ(w.top, 20);
  EXPECT_EQ(w.bottom, 24);
  EXPECT_EQ(w.left, 70);
  EXPECT_EQ(w.right, 79);
  EXPECT_EQ(w.cursor_row, 0);
  EXPECT_EQ(w.cursor_column, 0);
}

TEST_F(WindowKit, OpenFailsWithoutTextArea) {
  struct Case {
    // The border takes two rows, and border and blank columns together take four columns: 3 by 4
    // leaves a width of 0, 3 by 5 leaves 1.
    int height, width, opened;
  } cases[] = {{2, 20, 0}, {3, 4, 0}, {3, 5, 1}, {0, 0, 0}};
  for (const Case& c : cases) {
    TextWindow t;
    define_window(t, 2, 2, c.height, c.width);
    EXPECT_EQ(open_window(t), c.opened) << c.height << "x" << c.width;
  }
}

TEST_F(WindowKit, SaveUnderPutsTheScreenBackExactly) {
  fill_screen_with_pattern(pc().video);
  auto before = pc().video.cells();
  open_test_window(true);
  // The text fills three of the four rows; the five line feeds and the last word then scroll the
  // area four times, so the restore is tried after scrolling too.
  window_write("some text that wraps and scrolls\n\n\n\n\nmore", w);
  EXPECT_NE(pc().video.cells(), before);
  close_window(w);
  EXPECT_EQ(pc().video.cells(), before);
  EXPECT_FALSE(w.is_open);
}

TEST_F(WindowKit, CloseWithoutSaveUnderBlanksWithNormalAttribute) {
  fill_screen_with_pattern(pc().video);
  open_test_window(false);
  close_window(w);
  for (int r = 5; r <= 10; ++r) {
    EXPECT_EQ(text_at(r, 10, 20), std::string(20, ' '));
    EXPECT_EQ(attr(r, 10), 7);
    EXPECT_EQ(attr(r, 29), 7);
  }
  // The cells just left of the window and just below it still hold the pattern.
  EXPECT_EQ(ch(5, 9), 'A' + (5 * 80 + 9) % 26);
  EXPECT_EQ(ch(11, 10), 'A' + (11 * 80 + 10) % 26);
}

TEST_F(WindowKit, PrintAtCentresAlignsRightAndCuts) {
  open_test_window();
  struct Case {
    int column;
    const char* text;
    int first_screen_column;
  } cases[] = {
      {-1, "abcd", 12 + 6},  // (16 - 4) / 2
      {-1, "abc", 12 + 6},   // (16 - 3) / 2, truncated
      {-2, "abcd", 12 + 12}, {-5, "abcd", 12}, {3, "abcd", 15},
  };
  for (const Case& c : cases) {
    clear_window(w);
    window_print_at(1, c.column, c.text, w);
    EXPECT_EQ(ch(7, c.first_screen_column), 'a') << c.column << " " << c.text;
    EXPECT_EQ(ch(7, c.first_screen_column - 1), ' ') << c.column << " " << c.text;
  }
  clear_window(w);
  // Ten letters from column 10 would need 20 columns, so six fit in the 16.
  window_print_at(0, 10, "abcdefghij", w);
  EXPECT_EQ(area_row(0), std::string(10, ' ') + "abcdef");
  EXPECT_EQ(ch(6, 28), ' ');  // the blank column inside the border stays
  EXPECT_EQ(ch(6, 29), 186);
}

TEST_F(WindowKit, WriteWrapsAtTheLastBlank) {
  open_test_window();
  window_write("aaa bbb ccccccccc dd", w);  // "aaa bbb ccccccccc" is 17 wide
  EXPECT_EQ(area_row(0), "aaa bbb");
  EXPECT_EQ(area_row(1), "ccccccccc dd");
  // This is one of the c's that moved down, which must carry the text colour as well.
  EXPECT_EQ(attr(7, 15), 0x17);
}

// In the fourth case the row is full after ten c's. They move down from after the blank at column
// 5 and the other four join them, while the double blank between a and b stays.
TEST_F(WindowKit, WriteWrapTable) {
  struct Case {
    const char* text;
    const char* row0;
    const char* row1;
  } cases[] = {
      {"aaaaaaaaaaaaaaaa bb", "aaaaaaaaaaaaaaaa", "bb"},  // the blank at the edge is the break
      {"aaaaaaaaaaaaaaaabb", "aaaaaaaaaaaaaaaa", "bb"},   // no blank: cut at the edge
      {"aaaaaaa bbbbbbbb cc", "aaaaaaa bbbbbbbb", "cc"},  // the row ends exactly at the edge
      {"a  b  cccccccccccccc", "a  b", "cccccccccccccc"}, {"x\ny", "x", "y"},
  };
  open_test_window();
  for (const Case& c : cases) {
    clear_window(w);
    window_write(c.text, w);
    EXPECT_EQ(area_row(0), c.row0) << c.text;
    EXPECT_EQ(area_row(1), c.row1) << c.text;
  }
}

// The second write starts at column 13, so "mar" reaches the edge and moves down to be joined by
// "gin". That row then ends in a blank at column 15, so the bracket starts the third row with
// nothing to move.
TEST_F(WindowKit, PiecesJoinIntoOneParagraph) {
  open_test_window();
  window_write("Enter a left ", w);
  window_write("margin ( 0 - 80 ).", w);
  EXPECT_EQ(area_row(0), "Enter a left");
  EXPECT_EQ(area_row(1), "margin ( 0 - 80");
  EXPECT_EQ(area_row(2), ").");
}

TEST_F(WindowKit, WordWrapOffCutsAtTheEdge) {
  open_test_window();
  w.word_wrap = false;
  window_write("aaaaaaaaaa bbbbbbbbb", w);
  EXPECT_EQ(area_row(0), "aaaaaaaaaa bbbbb");
  EXPECT_EQ(area_row(1), "bbbb");
}

TEST_F(WindowKit, LineFeedBlanksTheRestOfTheRow) {
  open_test_window();
  window_print_at(0, 0, "xxxxxxxxxxxxxxxx", w);
  // The print left the cursor past the right edge, where the next character would wrap to row 1.
  set_window_cursor(0, 0, w);
  // The line feed comes at column 2 and has to wipe the 14 x's that are left.
  window_write("ab\n", w);
  EXPECT_EQ(area_row(0), "ab");
  EXPECT_EQ(attr(6, 20), 0x17);
  EXPECT_EQ(w.cursor_row, 1);
  EXPECT_EQ(w.cursor_column, 0);
}

TEST_F(WindowKit, OutputBelowTheLastRowScrollsTheAreaUp) {
  open_test_window();
  window_write("1\n2\n3\n4\n", w);
  // The last line feed leaves the four rows shown until more text comes.
  EXPECT_EQ(area_row(0), "1");
  EXPECT_EQ(area_row(3), "4");
  // The cursor waits one row below the area, so this character scrolls first and then lands on the
  // last row.
  window_write("5", w);
  EXPECT_EQ(area_row(0), "2");
  EXPECT_EQ(area_row(2), "4");
  EXPECT_EQ(area_row(3), "5");
  EXPECT_EQ(attr(9, 20), 0x17);
  // The border and the blank columns beside the area are not scrolled.
  EXPECT_EQ(ch(6, 10), 186);
  EXPECT_EQ(ch(5, 10), 201);
  EXPECT_EQ(ch(10, 12), 205);
}

// The row fills after seven b's. They are taken off before the area scrolls and put on the new
// last row, where the other three follow.
TEST_F(WindowKit, WrapOnTheLastRowScrolls) {
  open_test_window();
  window_write("1\n2\n3\naaaaaaaa bbbbbbbbbb", w);
  EXPECT_EQ(area_row(0), "2");
  EXPECT_EQ(area_row(2), "aaaaaaaa");
  EXPECT_EQ(area_row(3), "bbbbbbbbbb");
}

TEST_F(WindowKit, TextIsWrittenLiterally) {
  open_test_window();
  window_write("100% %d\x0c", w);
  EXPECT_EQ(area_row(0), "100% %d♀");
  EXPECT_EQ(ch(6, 19), 0x0C);
  set_window_cursor(1, 0, w);
  // The "%d" inside the argument must come out as it is, since only the format string is
  // formatted.
  window_printf(w, "%s : %d lines\n", "A%dB", 12);
  EXPECT_EQ(area_row(1), "A%dB : 12 lines");
}

TEST_F(WindowKit, StatusWindowLinesScroll) {
  TextWindow status;
  define_window(status, 0, 0, 23, 79);
  ASSERT_EQ(open_window(status), 1);
  for (int i = 1; i <= 30; ++i) {
    window_printf(status, "%s : ", ("C:\\SRC\\F" + std::to_string(i) + ".C").c_str());
    window_printf(status, "%d lines\n", i * 10);
  }
  EXPECT_EQ(trim_right(text_at(1, 2, 75)), "C:\\SRC\\F10.C : 100 lines");
  EXPECT_EQ(trim_right(text_at(21, 2, 75)), "C:\\SRC\\F30.C : 300 lines");
  EXPECT_EQ(ch(22, 0), 200);
}

TEST_F(WindowKit, HardwareCursorFollowsOnlyWithFlag) {
  open_test_window();
  pc().video.set_cursor(0, 0);
  window_print_at(2, 0, "Do you (Y/N)? ", w);
  EXPECT_EQ(pc().video.cursor_row(), 0);
  EXPECT_EQ(pc().video.cursor_column(), 0);
  w.cursor_follows = true;
  window_print_at(2, 0, "Do you (Y/N)? ", w);
  EXPECT_EQ(pc().video.cursor_row(), 8);
  // The prompt is 14 characters long, its last blank included, and the cursor stands right after
  // it.
  EXPECT_EQ(pc().video.cursor_column(), 12 + 14);
  window_write("y", w);
  EXPECT_EQ(pc().video.cursor_column(), 12 + 15);
  set_window_cursor(3, 4, w);
  EXPECT_EQ(pc().video.cursor_row(), 9);
  EXPECT_EQ(pc().video.cursor_column(), 16);
  clear_window(w);
  EXPECT_EQ(pc().video.cursor_row(), 6);
  EXPECT_EQ(pc().video.cursor_column(), 12);
}

TEST_F(WindowKit, SetCursorAndClearWindow) {
  open_test_window();
  set_window_cursor(2, 5, w);
  window_write("xy", w);
  EXPECT_EQ(text_at(8, 17, 2), "xy");
  // Both values are too large and stop at the last row and column of the 4 by 16 area.
  set_window_cursor(40, 40, w);
  EXPECT_EQ(w.cursor_row, 3);
  EXPECT_EQ(w.cursor_column, 15);
  clear_window(w);
  // Reads 18 columns, two more than the text area, to take in the blank column on each side.
  EXPECT_EQ(text_at(8, 11, 18), std::string(18, ' '));
  EXPECT_EQ(w.cursor_row, 0);
  EXPECT_EQ(w.cursor_column, 0);
  EXPECT_EQ(ch(5, 10), 201);
}

TEST_F(WindowKit, SaveCursorParksOffScreenAndRestoreCursorPutsItBack) {
  pc().video.set_cursor(3, 7);
  save_cursor();
  // One row below the last, which is row 24.
  EXPECT_EQ(pc().video.cursor_row(), 25);
  restore_cursor();
  EXPECT_EQ(pc().video.cursor_row(), 3);
  EXPECT_EQ(pc().video.cursor_column(), 7);
}

TEST_F(WindowKit, InitWindowKitOnceForTheAdapter) {
  init_window_kit();
  EXPECT_TRUE(screen_state().window_kit_ready);
  EXPECT_EQ(window_attribute(kWindowTextPalette), 0x17);
  EXPECT_EQ(window_attribute(kWindowBorderPalette), 0x14);
}

// The message centred or from the text area's left edge (columns 18-63);
// the key that closes the pop-up comes back and the screen below returns.
TEST_F(WindowKit, ErrorPopupSetsOutItsMessageAndPutsTheScreenBack) {
  fill_screen_with_pattern(pc().video);
  auto before = pc().video.cells();
  // Queued before the call, because show_error_popup returns only after the key typed here. The
  // area is 46 wide, so the 19-wide heading starts 13 columns in.
  when_keys_run_out([this] {
    EXPECT_EQ(text_at(8, 18 + (46 - 19) / 2, 19), " *** E R R O R *** ");
    EXPECT_EQ(text_at(10, 18 + (46 - 7) / 2, 7), "ONE TWO");
    EXPECT_EQ(text_at(11, 18 + (46 - 5) / 2, 5), "THREE");
    EXPECT_FALSE(pc().video.cursor_visible());
    type_keys("y");
  });
  EXPECT_EQ(show_error_popup("ONE TWO", "THREE", MessageLines::Centred), 'y');
  EXPECT_EQ(pc().video.cells(), before);
  EXPECT_TRUE(pc().video.cursor_visible());

  when_keys_run_out([this] {
    // The blank after each text shows that it ends there and that the window covers the pattern.
    EXPECT_EQ(text_at(10, 18, 8), "ONE TWO ");
    EXPECT_EQ(text_at(11, 18, 6), "THREE ");
    type_keys("z");
  });
  EXPECT_EQ(show_error_popup("ONE TWO", "THREE", MessageLines::FromLeftEdge), 'z');
  EXPECT_EQ(pc().video.cells(), before);
}
