/*
 * Keeps the cells and cursor of the text screen. Changes to either go through changed(), which
 * advances the generation and may run the change hook. teletype works on a local row and column
 * and hands them to set_cursor at the end, which also counts the character it wrote.
 */
#include "platform/video.h"

#include <algorithm>

namespace platform {

void Video::store(int index, uint8_t character, uint8_t attribute) {
  if (index < 0 || index >= kCells) return;
  cells_[index] = Cell{character, attribute};
  changed();
}

void Video::fill(int index, int count, uint8_t character, uint8_t attribute) {
  int first = std::max(index, 0);
  // A fill of 20 cells from index 1990 ends at 2000, so 10 are written and counted.
  int end = std::min(index + count, kCells);
  if (first >= end) return;
  std::fill(cells_.begin() + first, cells_.begin() + end, Cell{character, attribute});
  changed(static_cast<uint64_t>(end - first));
}

void Video::set_cursor(int row, int column) {
  cursor_row_ = row;
  cursor_column_ = column;
  changed();
}

void Video::set_cursor_shape(int start_line, int end_line) {
  cursor_start_ = start_line;
  cursor_end_ = end_line;
  changed();
}

void Video::write_char_attr(uint8_t character, uint8_t attribute) {
  if (cursor_row_ < 0 || cursor_row_ >= kRows || cursor_column_ < 0 || cursor_column_ >= kColumns) return;
  store(cursor_row_ * kColumns + cursor_column_, character, attribute);
}

void Video::teletype(uint8_t character) {
  // set_cursor keeps positions off the screen, so they are clamped before indexing; the clamped
  // position is then stored, even for a bell.
  int row = std::clamp(cursor_row_, 0, kRows - 1);
  int column = std::clamp(cursor_column_, 0, kColumns - 1);
  auto new_line = [&] {
    if (row < kRows - 1) {
      ++row;
    } else {
      // The new bottom row takes the attribute of the cell the cursor is on.
      scroll_up(1, 0, 0, kRows - 1, kColumns - 1, cells_[row * kColumns + column].attribute);
    }
  };
  switch (character) {
    case 7: ++bells_; break;
    case 8:
      if (column > 0) --column;
      break;
    case 10: new_line(); break;
    case 13: column = 0; break;
    default: {
      Cell& c = cells_[row * kColumns + column];
      c.character = character;
      if (++column == kColumns) {
        // Set before new_line, so a scroll here takes its attribute from the bottom row's first
        // cell.
        column = 0;
        new_line();
      }
    }
  }
  set_cursor(row, column);
}

void Video::scroll_up(int lines, int top, int left, int bottom, int right, uint8_t attribute) {
  top = std::clamp(top, 0, kRows - 1);
  bottom = std::clamp(bottom, 0, kRows - 1);
  left = std::clamp(left, 0, kColumns - 1);
  right = std::clamp(right, 0, kColumns - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  // Moving by the full height leaves no source row inside the window, so every row is blanked.
  if (lines <= 0 || lines >= height) lines = height;
  // Each row of the window moves as one piece; the rows left at the bottom
  // are blanked.
  const int width = right - left + 1;
  // Top to bottom, because each source row lies below its target and must be read before it is
  // overwritten.
  for (int row = top; row <= bottom; ++row) {
    Cell* to = &cells_[row * kColumns + left];
    int from = row + lines;
    if (from <= bottom)
      std::copy_n(&cells_[from * kColumns + left], width, to);
    else
      std::fill_n(to, width, Cell{' ', attribute});
  }
  changed();
}

}  // namespace platform
