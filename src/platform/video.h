// The PC's text screen: 25 rows of 80 cells in text memory, each a code
// page 437 character and an attribute byte, and the BIOS video services that
// act on it. Rows and columns are 0-based.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace platform {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kCells = kRows * kColumns;

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 7;
  bool operator==(const Cell&) const = default;
};

enum class Adapter { Colour, Monochrome };

class Video {
 public:
  explicit Video(Adapter adapter) : adapter_(adapter) {}

  Adapter adapter() const { return adapter_; }

  // Text memory. Index = row * 80 + column; writes past the last cell are
  // dropped (they would land off the visible page).
  Cell cell(int row, int column) const { return cells_[row * kColumns + column]; }
  Cell cell_at(int index) const { return cells_[index]; }
  void store(int index, uint8_t character, uint8_t attribute);
  // The same for count cells from index on, each a change.
  void fill(int index, int count, uint8_t character, uint8_t attribute);
  const std::array<Cell, kCells>& cells() const { return cells_; }

  // Function 2 / 3: cursor position (kept as given; callers clamp).
  void set_cursor(int row, int column);
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }

  // Function 1: cursor shape. Bit 0x20 of the start line switches it off.
  void set_cursor_shape(int start_line, int end_line);
  bool cursor_visible() const { return (cursor_start_ & 0x20) == 0; }
  int cursor_start_line() const { return cursor_start_ & 0x1F; }
  int cursor_end_line() const { return cursor_end_; }

  // Function 9 with count 1: character and attribute at the cursor, which
  // does not move.
  void write_char_attr(uint8_t character, uint8_t attribute);

  // Function 0x0E: teletype output. Writes the character only (the cell keeps
  // its attribute), advances, wraps at column 79 and scrolls at row 24; bell,
  // backspace, carriage return and line feed act as controls.
  void teletype(uint8_t character);

  // Function 6: scroll the rectangle up by lines rows, filling with blanks
  // in attribute; lines 0 blanks the whole rectangle.
  void scroll_up(int lines, int top, int left, int bottom, int right, uint8_t attribute);

  // Counts every change of cells or cursor, so a display can tell when to
  // draw again.
  uint64_t generation() const { return generation_; }
  // Bells rung by teletype output since start.
  int bells() const { return bells_; }

  // Called after every kChangesPerHook changes, so that work which only
  // writes to the screen still lets the host redraw and see signals.
  static constexpr uint64_t kChangesPerHook = 4096;
  void set_change_hook(std::function<void()> hook) { change_hook_ = std::move(hook); }

 private:
  Adapter adapter_;
  std::array<Cell, kCells> cells_{};
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  int cursor_start_ = 6;
  int cursor_end_ = 7;
  void changed(uint64_t changes = 1) {
    uint64_t before = generation_;
    generation_ += changes;
    if (before / kChangesPerHook != generation_ / kChangesPerHook && change_hook_) change_hook_();
  }

  uint64_t generation_ = 0;
  int bells_ = 0;
  std::function<void()> change_hook_;
};

}  // namespace platform
