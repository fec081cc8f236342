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
constexpr uint8_t kWindowTextPalette = 0x20;    // 0x17 on colour, 0x07 on monochrome
constexpr uint8_t kWindowBorderPalette = 0x10;  // 0x14 on colour, 0x70 on monochrome

// output_flags bits.
constexpr int kWordWrap = 1;
constexpr int kCursorFollows = 8;  // the hardware cursor follows the window cursor

struct TextWindow {
  int top = 0, left = 0, bottom = 0, right = 0;  // screen rows and columns, border included
  int cursor_row = 0, cursor_column = 0;         // in the text area
  uint8_t text_attr = kWindowTextPalette;
  uint8_t border_attr = kWindowBorderPalette;
  int output_flags = kWordWrap;
  int save_under = 0;  // 1: keep the screen below and put it back on close
  TextView* view = nullptr;
  bool end_markers = true;  // browse_window's end-of-text marker lines

  // Kept by the kit.
  bool is_open = false;
  std::vector<platform::Cell> saved_screen;
};

void init_window_kit();
// Rows row .. row + height - 1, columns column .. column + width - 1, clamped
// to the screen; cursor (0, 0). The border is always the double set.
void define_window(TextWindow& w, int row, int column, int height, int width);
// 1, or 0 when the window leaves no text area.
int open_window(TextWindow& w);
void close_window(TextWindow& w);
void clear_window(TextWindow& w);
void set_window_cursor(int row, int column, TextWindow& w);
// Column -1 centres, -2 aligns right; another negative column becomes 0.
void window_print_at(int row, int column, std::string_view text, TextWindow& w);
// At the window cursor: a line feed or the right edge ends the row (breaking
// at the last blank), the rest of the row is blanked, and below the last row
// the area scrolls up one row first.
void window_write(std::string_view text, TextWindow& w);
void window_printf(TextWindow& w, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Park the cursor on row 25, off the screen, and put it back.
void save_cursor();
void restore_cursor();

// The text attribute a palette entry shows in on the present display.
uint8_t window_attribute(uint8_t palette_entry);
