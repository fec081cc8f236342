/*
 * Turns row, column and attribute requests into cell stores or BIOS-style calls on the installed
 * machine's video, and reads its keyboard and printer. Text and character writes settle their
 * attribute through WriteAttribute, which puts the old one back afterwards; blank_span and
 * clear_screen leave theirs current for later -1 requests. The centred, box and line routines
 * build on those writes.
 */
#include "screen/text_screen.h"

#include <cmath>

#include "platform/batch_mode.h"
#include "platform/machine.h"
#include "platform/text_format.h"
#include "screen/screen_state.h"

namespace {

using platform::kColumns;
using platform::kRows;

platform::Video& video() { return platform::machine().video; }

// The attribute a -1 request writes with. On monochrome a current attribute
// outside the set first becomes normal.
uint8_t current_for_request() {
  uint8_t& current = screen_state().current_attribute;
  current = shown_attribute(current, attr::kGreyOnBlack);
  return current;
}

// The attribute a write request settles on: the current one for -1, else the
// request as the display shows it, with monochrome_fallback outside the set.
uint8_t settled_attribute(ScreenAttr request, uint8_t monochrome_fallback) {
  if (request == kCurrentAttr) return current_for_request();
  return shown_attribute(static_cast<uint8_t>(request), monochrome_fallback);
}

// Settles the attribute of a text or character write and makes it current
// for the duration of the write; the destructor restores the previous one.
class WriteAttribute {
 public:
  explicit WriteAttribute(ScreenAttr request)
      : request_(request),
        previous_(screen_state().current_attribute),
        used_(settled_attribute(request, attr::kBlackOnGrey)) {
    // write_tty reads the current attribute, not used(), so this store is what colours teletype
    // text.
    screen_state().current_attribute = used_;
  }
  ~WriteAttribute() {
    // A -1 request restores nothing, so a monochrome correction made by current_for_request stays.
    if (request_ == kCurrentAttr) return;
    screen_state().current_attribute = shown_attribute(previous_, attr::kGreyOnBlack);
  }
  uint8_t used() const { return used_; }

 private:
  ScreenAttr request_;
  uint8_t previous_;
  uint8_t used_;
};

// blank_span and clear_screen: the attribute used becomes current.
uint8_t settle_blanking_attribute(ScreenAttr request) {
  // Blanking falls back to normal, where text falls back to reverse video: on monochrome 0x1B
  // blanks with 0x07 but prints with 0x70.
  uint8_t used = settled_attribute(request, attr::kGreyOnBlack);
  screen_state().current_attribute = used;
  return used;
}

// Each half is truncated by itself: in width 80, 18 characters start at 40 - 9 = 31 and 17 at 40 -
// 8 = 32.
int centred_column(std::string_view text, int width) { return width / 2 - static_cast<int>(text.size()) / 2; }

// The teletype part of print_at_tty, in the current attribute.
void write_tty(std::string_view text) {
  for (char ch : text) {
    auto c = static_cast<uint8_t>(ch);
    // This call sets the cell's attribute without moving the cursor; the teletype call then
    // advances it. Control codes skip this step, so they act without being drawn first.
    if (c >= 0x20) video().write_char_attr(c, screen_state().current_attribute);
    video().teletype(c);
    if (c == '\n') video().teletype('\r');
  }
}

const glyph::BoxGlyphs& box_glyphs(BoxStyle style) {
  switch (style) {
    case BoxStyle::Double: return glyph::kDoubleLines;
    case BoxStyle::Single: return glyph::kSingleLines;
    case BoxStyle::Shaded: break;
  }
  return glyph::kShade;
}

template <typename PutChar>
void draw_outline(int top, int left, int bottom, int right, BoxStyle style, PutChar put) {
  // Both edges stop short of the right column, whose corners are put separately. The sides come
  // last, so they also decide where a put that moves the cursor leaves it.
  const glyph::BoxGlyphs& b = box_glyphs(style);
  for (int column = left; column < right; ++column) {
    put(top, column, b.horizontal);
    put(bottom, column, b.horizontal);
  }
  // The edge loop has already filled the left corners with the horizontal glyph, which for Shaded
  // is the corner glyph too.
  if (style != BoxStyle::Shaded) {
    put(top, left, b.top_left);
    put(bottom, left, b.bottom_left);
  }
  put(top, right, b.top_right);
  put(bottom, right, b.bottom_right);
  for (int row = top + 1; row < bottom; ++row) {
    put(row, left, b.vertical);
    put(row, right, b.vertical);
  }
}

}  // namespace

bool display_is_colour() { return video().adapter() == platform::Adapter::Colour; }

bool colour_adapter_present() { return video().adapter() == platform::Adapter::Colour; }

ScreenAttr screen_colour() { return colour_adapter_present() ? attr::kWhiteOnBlue : attr::kGreyOnBlack; }

uint8_t shown_attribute(uint8_t attribute, uint8_t monochrome_fallback) {
  return display_is_colour() || attr::shows_on_monochrome(attribute) ? attribute : monochrome_fallback;
}

void print_at(int row, int column, std::string_view text, ScreenAttr attr) {
  WriteAttribute a(attr);
  // Cells are numbered straight through the rows: from row 2, column 78, the third character goes
  // to 2 * 80 + 80 = 240, row 3, column 0. The cursor column is not wrapped to match.
  int index = row * kColumns + column;
  for (char c : text) video().store(index++, static_cast<uint8_t>(c), a.used());
  video().set_cursor(row, column + static_cast<int>(text.size()));
}

void print_centred(int row, std::string_view text, int width, ScreenAttr attr) {
  print_at(row, centred_column(text, width), text, attr);
}

void print_at_tty(int row, int column, std::string_view text, ScreenAttr attr) {
  WriteAttribute a(attr);
  video().set_cursor(row, column);
  write_tty(text);
}

void print_centred_tty(int row, std::string_view text, int width, ScreenAttr attr) {
  print_at_tty(row, centred_column(text, width), text, attr);
}

void print_centred_boxed(int row, std::string_view text, int width, BoxStyle style, ScreenAttr attr) {
  int column = centred_column(text, width);
  print_centred_tty(row, text, width, attr);
  // For 17 characters in width 80 the text starts at 32 and the sides stand at 30 and 51: one free
  // column on the left, two on the right.
  draw_box_tty(row - 1, column - 2, row + 1, column + static_cast<int>(text.size()) + 2, style, attr);
}

void press_space_prompt(int row, ScreenAttr attr) {
  // A batch run passes its prompts; the screen stays the message of a run
  // that ends right after one.
  if (platform::batch_run()) {
    platform::note_passed_prompt(video());
    return;
  }
  print_centred_tty(row, " PRESS SPACE BAR TO CONTINUE ", 80, attr);
  hide_cursor();
  // Other keys, typed ahead or not, are taken and dropped here.
  while (read_key() != key::kSpace) {
  }
  show_cursor();
}

void blank_span(int top, int left, int bottom, int right, ScreenAttr attr) {
  uint8_t used = settle_blanking_attribute(attr);
  // One run in reading order with both ends included, not a rectangle: rows between top and bottom
  // are blanked across their full width.
  for (int index = top * kColumns + left; index <= bottom * kColumns + right; ++index) {
    video().store(index, ' ', used);
  }
  video().set_cursor(top, left);
}

void clear_screen(ScreenAttr attr) {
  uint8_t used = settle_blanking_attribute(attr);
  // A scroll count of 0 blanks the whole window, as in the BIOS call.
  video().scroll_up(0, 0, 0, kRows - 1, kColumns - 1, used);
}

void clear_region(int top, int left, int bottom, int right, ScreenAttr attr) {
  // The current attribute as it stands, even on monochrome.
  uint8_t used = attr == kCurrentAttr ? screen_state().current_attribute
                                      : shown_attribute(static_cast<uint8_t>(attr), attr::kBlackOnGrey);
  // The attribute is used for this rectangle only and never stored as current, unlike in
  // clear_screen.
  video().scroll_up(0, top, left, bottom, right, used);
}

void draw_box(int top, int left, int bottom, int right, BoxStyle style, ScreenAttr attr) {
  draw_outline(top, left, bottom, right, style, [attr](int r, int c, uint8_t ch) { put_char_at(r, c, ch, attr); });
}

void draw_box_tty(int top, int left, int bottom, int right, BoxStyle style, ScreenAttr attr) {
  draw_outline(top, left, bottom, right, style, [attr](int r, int c, uint8_t ch) { put_char_tty(r, c, ch, attr); });
}

void draw_box_separator(int row, int left, int right, ScreenAttr attr) {
  // The line must come first: it covers the left column, which the tee then replaces, and stops
  // before the right one.
  draw_hline(row, left, right, glyph::kDoubleLines.horizontal, attr);
  put_char_at(row, left, glyph::kDoubleLeftTee, attr);
  put_char_at(row, right, glyph::kDoubleRightTee, attr);
}

void draw_hline(int row, int first_column, int end_column, uint8_t character, ScreenAttr attr) {
  for (int column = first_column; column < end_column; ++column) put_char_at(row, column, character, attr);
}

void put_char_at(int row, int column, uint8_t character, ScreenAttr attr) {
  WriteAttribute a(attr);
  video().store(row * kColumns + column, character, a.used());
  video().set_cursor(row, column + 1);
}

void put_char_tty(int row, int column, uint8_t character, ScreenAttr attr) {
  WriteAttribute a(attr);
  video().set_cursor(row, column);
  // With no teletype call after it, the cursor stays on the cell, so a box corner at row 24,
  // column 79 does not scroll the screen.
  video().write_char_attr(character, a.used());
}

void hide_cursor() {
  if (display_is_colour()) {
    // Bit 0x20 of the start line switches the cursor off; the scan lines match those show_cursor
    // sets.
    video().set_cursor_shape(6 | 0x20, 7);
  } else {
    video().set_cursor_shape(12 | 0x20, 13);
  }
}

void show_cursor() {
  if (display_is_colour()) {
    video().set_cursor_shape(6, 7);
  } else {
    video().set_cursor_shape(12, 13);
  }
}

void move_cursor(int row, int column) {
  if (column > kColumns - 1) column = kColumns - 1;
  if (row > kRows - 1) row = kRows - 1;
  video().set_cursor(row, column);
}

void read_cursor(int& row, int& column) {
  row = video().cursor_row();
  column = video().cursor_column();
}

namespace {
KeyCode translate_key(platform::BiosKey k) {
  if (k.character != 0) return k.character;
  // Ctrl-2 has to be caught before the general case, which would turn its scan code 3 into 0x83.
  // F10, scan code 0x44, becomes 0xC4.
  if (k.scan == 3) return 0;
  if (k.scan != 0) return static_cast<KeyCode>(0x80 | k.scan);
  return -2;
}
}  // namespace

KeyCode read_key() {
  platform::Keyboard& keyboard = platform::machine().keyboard;
  keyboard.wait();
  return translate_key(keyboard.take());
}

KeyCode peek_key() {
  const platform::Keyboard& keyboard = platform::machine().keyboard;
  return keyboard.has_key() ? translate_key(keyboard.peek()) : key::kNone;
}

void wait_for_key() { platform::machine().keyboard.wait(); }

void discard_waiting_key() {
  // Peeking first keeps read_key from blocking on an empty buffer; at most one key is removed.
  if (peek_key() != key::kNone) read_key();
}

void ring_bell() { video().teletype('\a'); }

PrinterStatus printer_status() {
  uint8_t status = platform::machine().printer.status();
  // Paper is tested first, so it wins when both bits are set.
  if (status & platform::kPrinterOutOfPaper) return PrinterStatus::OutOfPaper;
  if (status & platform::kPrinterIoError) return PrinterStatus::IoError;
  return PrinterStatus::Ready;
}

std::string format_count(double value, int width, int decimals) {
  // A whole count (the status line shows three for every file) needs no
  // floating-point formatting.
  bool whole = decimals == 0 && value == std::trunc(value) && std::fabs(value) < 1e15;
  // The 1e15 bound keeps the cast within long long; infinities and NaN fail the test and go to the
  // formatter.
  std::string text = whole ? std::to_string(static_cast<long long>(value)) : platform::format("%.*f", decimals, value);
  if (value >= 1 || value <= -1) {
    // Commas between groups of three digits of the integer part.
    size_t first_digit = text[0] == '-' ? 1 : 0;
    size_t point = text.find('.');
    size_t integer_end = point == std::string::npos ? text.size() : point;
    // Works from the right so that earlier positions stay valid: 1234567 gets commas at 4, then at
    // 1. Counting from first_digit keeps -250 from becoming -,250.
    for (size_t i = integer_end; i > first_digit + 3; i -= 3) text.insert(i - 3, ",");
  } else if (decimals == 0) {
    // A small negative such as -0.4 would otherwise print as -0.
    text = "0";
  }
  // The comparison also keeps the unsigned subtraction from wrapping when the text is already
  // wider.
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}
