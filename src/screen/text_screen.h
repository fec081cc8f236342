// Text screen primitives: text at a row and column with an attribute,
// centred text, blanking and clearing, boxes and lines, the cursor, the
// keyboard, and three small utilities (case conversion, printer status,
// number formatting). Rows 0-24, columns 0-79, row first.
//
// Two families of output: direct writes into text memory (print_at,
// put_char_at and what is built on them: no cursor following, no scrolling;
// text past column 79 continues on the next row) and writes through the BIOS
// (the *_tty operations: the cursor advances, the screen wraps and scrolls).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/screen_vocabulary.h"

// A key's character, or 0x80 plus its BIOS scan code for a key without one;
// 0 for Ctrl-2, -2 for a read of character 0 with scan code 0, -1 from
// peek_key when no key waits.
using KeyCode = int16_t;

namespace key {
constexpr KeyCode kNone = -1;
constexpr KeyCode kBackspace = 0x08;
constexpr KeyCode kTab = 0x09;
constexpr KeyCode kEnter = 0x0D;
constexpr KeyCode kEsc = 0x1B;
constexpr KeyCode kSpace = 0x20;
constexpr KeyCode kF1 = 0xBB;
constexpr KeyCode kF2 = 0xBC;
constexpr KeyCode kF5 = 0xBF;
constexpr KeyCode kF10 = 0xC4;
constexpr KeyCode kHome = 0xC7;
constexpr KeyCode kUp = 0xC8;
constexpr KeyCode kPgUp = 0xC9;
constexpr KeyCode kLeft = 0xCB;
constexpr KeyCode kRight = 0xCD;
constexpr KeyCode kEnd = 0xCF;
constexpr KeyCode kDown = 0xD0;
constexpr KeyCode kPgDn = 0xD1;
constexpr KeyCode kIns = 0xD2;
constexpr KeyCode kDel = 0xD3;
}  // namespace key

// Box line sets.
enum class BoxStyle { Double, Single, Shaded };

// The two display tests, asked afresh at every call.
[[nodiscard]] bool display_is_colour();
[[nodiscard]] bool colour_adapter_present();
// The recurring choice: white on blue with a colour adapter, else normal.
[[nodiscard]] ScreenAttr screen_colour();
// The attribute a written attribute byte shows in on the present display:
// itself on colour; on monochrome, outside the monochrome set, the fallback.
[[nodiscard]] uint8_t shown_attribute(uint8_t attribute, uint8_t monochrome_fallback);

void print_at(int row, int column, std::string_view text, ScreenAttr attr);
void print_centred(int row, std::string_view text, int width, ScreenAttr attr);
// Writes through the BIOS from (row, column); every character is shown as
// itself ("%" included).
void print_at_tty(int row, int column, std::string_view text, ScreenAttr attr);
void print_centred_tty(int row, std::string_view text, int width, ScreenAttr attr);
void print_centred_boxed(int row, std::string_view text, int width, BoxStyle style, ScreenAttr attr);
// " PRESS SPACE BAR TO CONTINUE " centred on the row; waits for Space.
void press_space_prompt(int row, ScreenAttr attr);

void blank_span(int top, int left, int bottom, int right, ScreenAttr attr);
void clear_screen(ScreenAttr attr);
void clear_region(int top, int left, int bottom, int right, ScreenAttr attr);

void draw_box(int top, int left, int bottom, int right, BoxStyle style, ScreenAttr attr);
void draw_box_tty(int top, int left, int bottom, int right, BoxStyle style, ScreenAttr attr);
// A double line across a double box from its left side to its right one,
// joined to both.
void draw_box_separator(int row, int left, int right, ScreenAttr attr);
// put_char_at on every column from first_column up to, not including,
// end_column.
void draw_hline(int row, int first_column, int end_column, uint8_t character, ScreenAttr attr);
void put_char_at(int row, int column, uint8_t character, ScreenAttr attr);
void put_char_tty(int row, int column, uint8_t character, ScreenAttr attr);

void hide_cursor();
void show_cursor();
void move_cursor(int row, int column);  // clamped to row 24, column 79
void read_cursor(int& row, int& column);

// Waits for a key (blocking, no CPU), removes it and returns its KeyCode.
KeyCode read_key();
// The waiting key's KeyCode, left in the buffer, or -1 at once.
[[nodiscard]] KeyCode peek_key();
// Blocks until a key is waiting; the key stays in the buffer.
void wait_for_key();
// Removes the waiting key, if any (a key already acted on, or typed ahead).
void discard_waiting_key();
// Sounds the bell (the terminal rings it, or flashes the screen).
void ring_bell();

enum class PrinterStatus { Ready, OutOfPaper, IoError };
[[nodiscard]] PrinterStatus printer_status();

// The value in exactly width characters (wider when the value needs more),
// with decimals places and commas between groups of three digits.
[[nodiscard]] std::string format_count(double value, int width, int decimals);
