/*
 * Draws bordered windows on the text screen and writes text into them. A window is given its
 * rectangle first, then opened, written to and closed; its TextWindow carries the cursor and the
 * kept cells between the calls. Text output passes through write_character, which puts off
 * wrapping and scrolling until a character needs the room. The window colours live in the shared
 * screen state and are settled on first use. The hardware cursor is moved after output only for an
 * open window that has cursor_follows set.
 */
#include "screen/window_kit.h"

#include <algorithm>
#include <string>

#include "platform/machine.h"
#include "platform/text_format.h"
#include "screen/screen_state.h"

namespace {

using platform::Cell;
using platform::kColumns;
using platform::kRows;

platform::Video& video() { return platform::machine().video; }

void store(int row, int column, uint8_t character, uint8_t attribute) {
  // Cells are numbered straight through the rows, so without this test a column past the right
  // edge would land at the start of the next row.
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return;
  video().store(row * kColumns + column, character, attribute);
}

// The cells of a row from column first to before column end, those on the
// screen.
void fill_row(int row, int first, int end, uint8_t character, uint8_t attribute) {
  if (row < 0 || row >= kRows) return;
  first = std::max(first, 0);
  end = std::min(end, kColumns);
  if (first < end) video().fill(row * kColumns + first, end - first, character, attribute);
}

uint8_t text_colour(const TextWindow& w) { return window_attribute(w.text_attr); }

// A cell of the text area, in the window's text colour (taken once per
// write: finding it looks up the screen state).
void store_in_area(const TextWindow& w, int row, int column, uint8_t character, uint8_t colour) {
  store(w.area_top() + row, w.area_left() + column, character, colour);
}

// Reads without clipping, so row and column must lie inside a text area that is on the screen.
Cell area_cell(const TextWindow& w, int row, int column) {
  return video().cell(w.area_top() + row, w.area_left() + column);
}

void blank_rectangle(int top, int left, int bottom, int right, uint8_t attribute) {
  // right is included while fill_row stops before its end column, hence the + 1.
  for (int row = top; row <= bottom; ++row) fill_row(row, left, right + 1, ' ', attribute);
}

void draw_border(const TextWindow& w) {
  uint8_t attribute = window_attribute(w.border_attr);
  const glyph::BoxGlyphs& b = glyph::kDoubleLines;
  for (int column = w.left + 1; column < w.right; ++column) {
    store(w.top, column, b.horizontal, attribute);
    store(w.bottom, column, b.horizontal, attribute);
  }
  for (int row = w.top + 1; row < w.bottom; ++row) {
    store(row, w.left, b.vertical, attribute);
    store(row, w.right, b.vertical, attribute);
  }
  store(w.top, w.left, b.top_left, attribute);
  store(w.top, w.right, b.top_right, attribute);
  store(w.bottom, w.left, b.bottom_left, attribute);
  store(w.bottom, w.right, b.bottom_right, attribute);
}

// With cursor_follows the hardware cursor stands on the window cursor;
// a cursor waiting below the last row or past the edge shows on the last
// row or just right of the area.
void follow_cursor(const TextWindow& w) {
  if (!w.cursor_follows || !w.is_open) return;
  // In an area 4 high and 16 wide, a cursor at row 4 shows on row 3, and one at column 16 shows in
  // the blank column beside the border.
  int row = std::min(w.cursor_row, w.area_height() - 1);
  int column = std::min(w.cursor_column, w.area_width());
  video().set_cursor(w.area_top() + row, w.area_left() + column);
}

// Makes the cursor's row exist: a cursor below the last row scrolls the
// area up one row first.
void ensure_cursor_row(TextWindow& w, uint8_t colour) {
  if (w.cursor_row < w.area_height()) return;
  video().scroll_up(1, w.area_top(), w.area_left(), w.area_top() + w.area_height() - 1,
                    w.area_left() + w.area_width() - 1, colour);
  w.cursor_row = w.area_height() - 1;
}

void blank_rest_of_row(const TextWindow& w, uint8_t colour) {
  // With the cursor past the edge the range is empty and nothing is blanked.
  fill_row(w.area_top() + w.cursor_row, w.area_left() + w.cursor_column, w.area_left() + w.area_width(), ' ', colour);
}

void new_row(TextWindow& w) {
  ++w.cursor_row;
  w.cursor_column = 0;
}

// The row is full and character comes next. With word wrap the word being
// written moves down to the next row from after the row's last blank; a
// blank arriving here is the break itself and is dropped. Returns whether
// character still has to be written.
bool end_full_row(TextWindow& w, uint8_t character, uint8_t colour) {
  // The word is read back from the screen, so it wraps whole even when it came in several writes.
  // In a 16-wide row holding "aaa bbb cccccccc", a ninth c finds the last blank at column 7; the
  // eight c's from column 8 on move down and the ninth follows them. With no blank in the row
  // nothing moves and the text breaks at the edge.
  std::string tail;
  if (w.word_wrap) {
    if (character == ' ') {
      new_row(w);
      return false;
    }
    int width = w.area_width();
    int last_blank = width - 1;
    while (last_blank >= 0 && area_cell(w, w.cursor_row, last_blank).character != ' ') --last_blank;
    if (last_blank >= 0) {
      for (int column = last_blank + 1; column < width; ++column) {
        tail += static_cast<char>(area_cell(w, w.cursor_row, column).character);
        store_in_area(w, w.cursor_row, column, ' ', colour);
      }
    }
  }
  new_row(w);
  // Comes after the tail is lifted off, since scrolling moves the row it was read from. The tail
  // is shorter than the row, so the character that follows still fits.
  ensure_cursor_row(w, colour);
  for (char c : tail) store_in_area(w, w.cursor_row, w.cursor_column++, static_cast<uint8_t>(c), colour);
  return true;
}

void write_character(TextWindow& w, uint8_t character, uint8_t colour) {
  // Done before anything is written, so a line feed on the last row leaves that row in place until
  // the next character comes.
  ensure_cursor_row(w, colour);
  if (character == '\n') {
    blank_rest_of_row(w, colour);
    new_row(w);
    return;
  }
  if (w.cursor_column >= w.area_width() && !end_full_row(w, character, colour)) return;
  store_in_area(w, w.cursor_row, w.cursor_column++, character, colour);
}

}  // namespace

uint8_t window_attribute(uint8_t palette_entry) {
  // The colours read below are valid only once settled, so a caller need not have done it.
  init_window_kit();
  const ScreenState& s = screen_state();
  if (palette_entry == kWindowTextPalette) return s.window_text_colour;
  if (palette_entry == kWindowBorderPalette) return s.window_border_colour;
  return shown_attribute(palette_entry, attr::kGreyOnBlack);
}

void init_window_kit() {
  ScreenState& s = screen_state();
  // The adapter is looked at once; later calls keep the colours chosen then.
  if (s.window_kit_ready) return;
  bool colour = video().adapter() == platform::Adapter::Colour;
  s.window_text_colour = colour ? attr::kWhiteOnBlue : attr::kGreyOnBlack;
  s.window_border_colour = colour ? attr::kRedOnBlue : attr::kBlackOnGrey;
  s.window_kit_ready = true;
}

void define_window(TextWindow& w, int row, int column, int height, int width) {
  // The far edges are worked out from the row and column as given, not as clamped: row -2 with
  // height 5 gives rows 0 to 2. Close an open window before defining it anew, because close_window
  // walks the kept cells by the current edges.
  w.top = std::clamp(row, 0, kRows - 1);
  w.left = std::clamp(column, 0, kColumns - 1);
  w.bottom = std::min(row + height - 1, kRows - 1);
  w.right = std::min(column + width - 1, kColumns - 1);
  w.cursor_row = 0;
  w.cursor_column = 0;
}

void define_popup_window(TextWindow& w, int row, int column, int height, int width) {
  define_window(w, row, column, height, width);
  w.text_attr = kWindowTextPalette;
  w.border_attr = kWindowBorderPalette;
  w.save_under = true;
}

bool open_window(TextWindow& w) {
  // An open window is left as it is, with its text and cursor.
  if (w.is_open) return true;
  // The smallest window that opens is 3 rows by 5 columns, with a text area of one cell.
  if (w.area_height() < 1 || w.area_width() < 1) return false;
  w.saved_screen.clear();
  // The cells must be copied before the blanking and the border overwrite them.
  if (w.save_under) {
    for (int row = w.top; row <= w.bottom; ++row) {
      for (int column = w.left; column <= w.right; ++column) w.saved_screen.push_back(video().cell(row, column));
    }
  }
  blank_rectangle(w.top + 1, w.left + 1, w.bottom - 1, w.right - 1, text_colour(w));
  draw_border(w);
  // Set before follow_cursor, which does nothing for a closed window.
  w.is_open = true;
  w.cursor_row = 0;
  w.cursor_column = 0;
  follow_cursor(w);
  return true;
}

void close_window(TextWindow& w) {
  if (!w.is_open) return;
  // The kept cells decide, not save_under, so changing that flag while the window is open has no
  // effect. They go back in the order open_window took them.
  if (!w.saved_screen.empty()) {
    size_t i = 0;
    for (int row = w.top; row <= w.bottom; ++row) {
      for (int column = w.left; column <= w.right; ++column, ++i) {
        store(row, column, w.saved_screen[i].character, w.saved_screen[i].attribute);
      }
    }
    w.saved_screen.clear();
  } else {
    blank_rectangle(w.top, w.left, w.bottom, w.right, attr::kGreyOnBlack);
  }
  w.is_open = false;
}

void clear_window(TextWindow& w) {
  blank_rectangle(w.top + 1, w.left + 1, w.bottom - 1, w.right - 1, text_colour(w));
  w.cursor_row = 0;
  w.cursor_column = 0;
  follow_cursor(w);
}

void set_window_cursor(int row, int column, TextWindow& w) {
  // The inner max keeps the upper bound from falling below 0, as std::clamp needs bounds in order.
  w.cursor_row = std::clamp(row, 0, std::max(w.area_height() - 1, 0));
  w.cursor_column = std::clamp(column, 0, std::max(w.area_width() - 1, 0));
  follow_cursor(w);
}

void window_print_at(int row, int column, std::string_view text, TextWindow& w) {
  if (row < 0 || row >= w.area_height()) return;
  int width = w.area_width();
  int length = static_cast<int>(text.size());
  if (column == kCentred) {
    column = (width - length) / 2;
  } else if (column == kRightAligned) {
    column = width - length;
  }
  // Text longer than the area gives a negative start here: 20 characters centred in 16 columns
  // give -2, which becomes 0, and the right end is cut.
  column = std::max(column, 0);
  int end = std::min(column + length, width);
  const uint8_t colour = text_colour(w);
  for (int c = column; c < end; ++c) store_in_area(w, row, c, static_cast<uint8_t>(text[c - column]), colour);
  w.cursor_row = row;
  // This may equal the width; a following window_write then wraps first.
  w.cursor_column = end;
  follow_cursor(w);
}

void window_write(std::string_view text, TextWindow& w) {
  const uint8_t colour = text_colour(w);
  for (char c : text) write_character(w, static_cast<uint8_t>(c), colour);
  follow_cursor(w);
}

void window_printf(TextWindow& w, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = platform::vformat(format, args);
  va_end(args);
  // The finished text goes on as plain characters, so a per-cent sign from an argument is not
  // formatted again.
  window_write(text, w);
}

KeyCode show_error_popup(std::string_view first_line, std::string_view second_line, MessageLines lines) {
  TextWindow w;
  define_popup_window(w, 6, 16, 8, 50);
  open_window(w);
  hide_cursor();
  int column = lines == MessageLines::Centred ? kCentred : 0;
  window_print_at(1, kCentred, " *** E R R O R *** ", w);
  window_print_at(3, column, first_line, w);
  window_print_at(4, column, second_line, w);
  KeyCode key = read_key();
  close_window(w);
  show_cursor();
  return key;
}

void save_cursor() {
  ScreenState& s = screen_state();
  // There is room for one position, so calls do not nest: a second save before the restore would
  // keep the parked position.
  s.saved_cursor_row = video().cursor_row();
  s.saved_cursor_column = video().cursor_column();
  video().set_cursor(kRows, 0);
}

void restore_cursor() {
  const ScreenState& s = screen_state();
  video().set_cursor(s.saved_cursor_row, s.saved_cursor_column);
}
