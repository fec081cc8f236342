// The window kit: bordered windows that can keep the screen below them,
// word-wrapped and scrolling text output into windows, and the text-file
// browser (text_view.h). Window rows and columns are counted inside the
// text area: the interior less one blank column on each side.
#pragma once

#include <cstdarg>
#include <string_view>
#include <vector>

#include "platform/video.h"
#include "screen/text_screen.h"

struct TextView;

// Palette entries the kit shows in the display's own colours.
constexpr uint8_t kWindowTextPalette = 0x20;    // white on blue on colour, normal on monochrome
constexpr uint8_t kWindowBorderPalette = 0x10;  // red on blue on colour, reverse on monochrome

struct TextWindow {
  int top = 0, left = 0, bottom = 0, right = 0;  // screen rows and columns, border included
  // In the text area. After output the row may stand one below the last and
  // the column one past the right edge: the next character scrolls or wraps.
  int cursor_row = 0, cursor_column = 0;
  uint8_t text_attr = kWindowTextPalette;
  uint8_t border_attr = kWindowBorderPalette;
  bool word_wrap = true;
  bool cursor_follows = false;  // the hardware cursor follows the window cursor
  bool save_under = false;      // keep the screen below and put it back on close
  TextView* view = nullptr;
  bool end_markers = true;  // browse_window's end-of-text marker lines

  // Kept by the kit.
  bool is_open = false;
  std::vector<platform::Cell> saved_screen;  // the window's cells, row by row

  // The text area: the interior less one blank column on each side.
  int area_top() const { return top + 1; }
  int area_left() const { return left + 2; }
  int area_height() const { return bottom - top - 1; }
  int area_width() const { return right - left - 3; }
};

// Settles the palette for the adapter present; later calls do nothing.
// Windows opened before it settle it themselves.
void init_window_kit();
// Rows row .. row + height - 1, columns column .. column + width - 1, clamped
// to the screen; cursor (0, 0). The border is always the double set.
void define_window(TextWindow& w, int row, int column, int height, int width);
// define_window for a pop-up: the kit's text and border palette entries and
// the screen below kept, to be put back when it closes.
void define_popup_window(TextWindow& w, int row, int column, int height, int width);
// false when the window leaves no text area; else keeps the screen below
// when save_under is set, blanks the window and draws the border.
bool open_window(TextWindow& w);
// Puts the kept screen back, or blanks the window with attribute 7.
void close_window(TextWindow& w);
// Blanks the interior; cursor (0, 0).
void clear_window(TextWindow& w);
// Clamped to the text area.
void set_window_cursor(int row, int column, TextWindow& w);
// Column kCentred centres, (area width - length) / 2; kRightAligned aligns
// right; another negative column becomes 0. The text is cut at the area's right edge and
// the window cursor goes after it.
constexpr int kCentred = -1;
constexpr int kRightAligned = -2;
void window_print_at(int row, int column, std::string_view text, TextWindow& w);
// At the window cursor: a line feed or the right edge ends the row (with
// word wrap, at the last blank of the row; a blank arriving at the edge is
// the break itself), the rest of the row is blanked, and below the last row
// the area scrolls up one row first. Every other byte, form feed included,
// is written as its glyph; "%" is a per-cent sign.
void window_write(std::string_view text, TextWindow& w);
// Formats the format string only; the result is written as window_write.
void window_printf(TextWindow& w, const char* format, ...) __attribute__((format(printf, 2, 3)));

// How an error pop-up sets out its message.
enum class MessageLines { Centred, FromLeftEdge };
// The kit's error pop-up, 8 rows of 50 columns from row 6, column 16:
// " *** E R R O R *** " centred on the first row, the message on the third
// and fourth. Waits for a key with the cursor hidden, puts the screen back
// and returns the key.
KeyCode show_error_popup(std::string_view first_line, std::string_view second_line, MessageLines lines);

// Park the cursor on row 25, off the screen, and put it back.
void save_cursor();
void restore_cursor();

// The text attribute a palette entry shows in on the present display; any
// other value is an attribute itself (on monochrome, outside the monochrome
// set it shows as 7).
[[nodiscard]] uint8_t window_attribute(uint8_t palette_entry);
