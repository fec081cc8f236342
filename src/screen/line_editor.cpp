#include "screen/line_editor.h"

#include <algorithm>

#include "platform/machine.h"

namespace {

using platform::kCells;
using platform::kColumns;

// The width of the window a field shows its text in, from its column through
// kLastFieldColumn; 0 for a field that fits before it and shows all its text.
int window_width(int column, int max_length) {
  if (column + max_length - 1 <= kLastFieldColumn) return 0;
  return std::max(kLastFieldColumn - column + 1, 1);
}

// Where a field's text shows. A field that fits shows all of it, each
// change written where it happens. A longer one shows a window of its text
// that scrolls to keep the cursor in it; after a change the window is
// written whole, blanking (in the current attribute, as a deletion does)
// the cells that showed text and show none now. Nothing is written outside
// the field.
class FieldCells {
 public:
  FieldCells(const std::string& text, int row, int column, int max_length, ScreenAttr attribute)
      : text_(text), row_(row), column_(column), width_(window_width(column, max_length)), attribute_(attribute) {
    shown_ = std::min(width_, length());
  }

  // On entry a window shows the start of the text, whatever an earlier
  // editing of the same text left in it.
  void show_start() {
    if (width_ > 0) show_window();
  }

  // text[from..] changed.
  void draw(int from) {
    if (width_ > 0) return show_window();
    print_at_tty(row_, column_ + from, std::string_view(text_).substr(from), attribute_);
  }

  // The cell of position holds character in the attribute.
  void put(int position, uint8_t character, ScreenAttr attribute) {
    if (width_ > 0) return show_window();
    put_char_tty(row_, column_ + position, character, attribute);
  }

  // The hardware cursor on the cell of position, the window scrolled first
  // when that cell is outside it.
  void place(int position) {
    if (width_ > 0) {
      int first = std::min(std::clamp(first_, position - width_ + 1, position), last_first());
      if (first != first_) {
        first_ = first;
        show_window();
      }
    }
    move_cursor(row_, column_ + position - first_);
  }

 private:
  int length() const { return static_cast<int>(text_.size()); }
  // The window scrolls no further than to show the end of the text and the
  // cell after it.
  int last_first() const { return std::max(length() + 1 - width_, 0); }

  void show_window() {
    first_ = std::min(first_, last_first());
    int count = std::min(length() - first_, width_);
    print_at_tty(row_, column_, std::string_view(text_).substr(first_, count), attribute_);
    for (int cell = count; cell < shown_; ++cell) put_char_tty(row_, column_ + cell, ' ', kCurrentAttr);
    shown_ = count;
  }

  const std::string& text_;
  int row_;
  int column_;
  int width_;
  ScreenAttr attribute_;
  int first_ = 0;  // the index of the text shown in the window's first cell
  int shown_ = 0;  // the window's cells that show text, from its first
};

constexpr int kIndicatorRow = 24;
constexpr int kIndicatorColumn = 55;
constexpr std::string_view kIndicator = " Ins ";

ScreenSpan indicator_cells() {
  return save_screen_span(kIndicatorRow, kIndicatorColumn, kIndicatorRow,
                          kIndicatorColumn + static_cast<int>(kIndicator.size()) - 1);
}

// Taking the indicator away puts back what it covered only in the cells
// that still show it: a screen drawn since over them keeps its own cells.
void remove_insert_indicator(const InsertIndicator& indicator) {
  platform::Video& video = platform::machine().video;
  int first = indicator.under.offset / 2;
  for (size_t i = 0; i < indicator.under.cells.size(); ++i) {
    int index = first + static_cast<int>(i);
    if (video.cell_at(index) != indicator.drawn.cells[i]) continue;
    video.store(index, indicator.under.cells[i].character, indicator.under.cells[i].attribute);
  }
}

void toggle_insert_mode() {
  ScreenState& s = screen_state();
  s.insert_mode = !s.insert_mode;
  if (s.insert_mode) {
    ScreenSpan under = indicator_cells();
    print_at_tty(kIndicatorRow, kIndicatorColumn, kIndicator, attr::kBlackOnCyan);
    s.insert_indicator = InsertIndicator{std::move(under), indicator_cells()};
  } else if (s.insert_indicator) {
    remove_insert_indicator(*s.insert_indicator);
    s.insert_indicator.reset();
  }
}

bool is_typed_character(KeyCode key) { return key >= 0x20 && key <= 0x7E; }

}  // namespace

std::string_view shown_field_text(std::string_view text, int column, int max_length) {
  int width = window_width(column, max_length);
  return width > 0 ? text.substr(0, width) : text;
}

KeyCode edit_field(std::string& text, int& length, int row, int column, int max_length, WhenFull when_full,
                   ScreenAttr attribute) {
  FieldCells cells(text, row, column, max_length, attribute);
  int position = 0;
  length = static_cast<int>(text.size());
  cells.show_start();
  cells.place(position);
  for (;;) {
    text.resize(length);
    if (position == max_length && when_full == WhenFull::Return) return static_cast<KeyCode>(position);
    if (position == max_length) hide_cursor();
    KeyCode key = static_cast<KeyCode>(read_key() & 0xFF);
    switch (key) {
      case key::kBackspace:
        if (position > 0) {
          show_cursor();
          text.erase(position - 1, 1);
          --length;
          --position;
          cells.draw(std::max(position - 1, 0));
          cells.put(length, ' ', kCurrentAttr);
          cells.place(position);
        }
        break;
      case key::kEnter:
      case key::kEsc:
      case key::kF1:
      case key::kF2:
      case key::kF10:
      case key::kUp:
      case key::kPgUp:
      case key::kDown:
      case key::kPgDn: show_cursor(); return key;
      case key::kHome:
        show_cursor();
        position = 0;
        cells.place(position);
        break;
      case key::kLeft:
        show_cursor();
        if (position > 0) cells.place(--position);
        break;
      case key::kRight:
        if (position < length) cells.place(++position);
        break;
      case key::kEnd:
        position = length;
        cells.place(position);
        break;
      case key::kIns:
        toggle_insert_mode();
        cells.place(position);
        break;
      case key::kDel:
        if (position < length) {
          text.erase(position, 1);
          --length;
          cells.draw(position);
          cells.put(length, ' ', kCurrentAttr);
          cells.place(position);
        }
        break;
      default:
        if (!is_typed_character(key)) break;
        if (length >= max_length && position >= length) break;
        if (screen_state().insert_mode) {
          if (length >= max_length) break;
          text.insert(text.begin() + position, static_cast<char>(key));
          ++length;
          cells.draw(position);
        } else {
          if (position < length) {
            text[position] = static_cast<char>(key);
          } else {
            text.push_back(static_cast<char>(key));
            ++length;
          }
          cells.put(position, static_cast<uint8_t>(key), attribute);
        }
        ++position;
        cells.place(position);
        break;
    }
  }
}

ScreenSpan save_screen_span(int first_row, int first_column, int last_row, int last_column) {
  const platform::Video& video = platform::machine().video;
  int first = std::clamp(first_row * kColumns + first_column, 0, kCells);
  int last = std::clamp(last_row * kColumns + last_column, -1, kCells - 1);
  ScreenSpan span;
  span.offset = first * 2;
  for (int index = first; index <= last; ++index) span.cells.push_back(video.cell_at(index));
  span.byte_length = static_cast<int>(span.cells.size()) * 2;
  return span;
}
