#include "screen/line_editor.h"

#include <algorithm>

#include "platform/machine.h"

namespace {

using platform::kCells;
using platform::kColumns;

// The field's cells run on in reading order: a field that passes column 79
// continues on the next row, and cells past the end of the screen are not
// shown.
class FieldCells {
 public:
  FieldCells(int row, int column) : first_(row * kColumns + column) {}

  // Writes text[from..] at its cells in the attribute, through the BIOS.
  void draw(const std::string& text, int from, ScreenAttr attribute) const {
    int index = first_ + from;
    int end = std::min(first_ + static_cast<int>(text.size()), kCells);
    while (index < end) {
      int row = index / kColumns;
      int column = index % kColumns;
      int count = std::min(end - index, kColumns - column);
      std::string_view piece(text.data() + (index - first_), count);
      if (index + count == kCells) {
        // Teletype output into the last cell would scroll the whole screen.
        print_at_tty(row, column, piece.substr(0, count - 1), attribute);
        put_char_tty(row, column + count - 1, static_cast<uint8_t>(piece.back()), attribute);
      } else {
        print_at_tty(row, column, piece, attribute);
      }
      index += count;
    }
  }

  void put(int position, uint8_t character, ScreenAttr attribute) const {
    int index = first_ + position;
    if (index < kCells) put_char_tty(index / kColumns, index % kColumns, character, attribute);
  }

  // The hardware cursor on the cell of position; past the end of the screen
  // it stays on the last cell.
  void place(int position) const {
    int index = std::min(first_ + position, kCells - 1);
    move_cursor(index / kColumns, index % kColumns);
  }

 private:
  int first_;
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
    print_at_tty(kIndicatorRow, kIndicatorColumn, kIndicator, 0x30);
    s.insert_indicator = InsertIndicator{std::move(under), indicator_cells()};
  } else if (s.insert_indicator) {
    remove_insert_indicator(*s.insert_indicator);
    s.insert_indicator.reset();
  }
}

bool is_typed_character(KeyCode key) { return key >= 0x20 && key <= 0x7E; }

}  // namespace

KeyCode edit_field(std::string& text, int& length, int row, int column, int max_length, char return_when_full,
                   ScreenAttr attribute) {
  const FieldCells cells(row, column);
  int position = 0;
  length = static_cast<int>(text.size());
  cells.place(position);
  for (;;) {
    text.resize(length);
    if (position == max_length && return_when_full == 'T') return static_cast<KeyCode>(position);
    if (position == max_length) hide_cursor();
    KeyCode key = static_cast<KeyCode>(read_key() & 0xFF);
    switch (key) {
      case key::kBackspace:
        if (position > 0) {
          show_cursor();
          text.erase(position - 1, 1);
          --length;
          --position;
          cells.draw(text, std::max(position - 1, 0), attribute);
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
      case key::kPgDn:
        show_cursor();
        return key;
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
          cells.draw(text, position, attribute);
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
          cells.draw(text, position, attribute);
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
