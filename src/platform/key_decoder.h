// Turns the bytes a terminal sends for keys into BIOS keys. Pure: no
// terminal behind it, time comes in as an argument, so it can be fed from a
// table in tests.
//
// Understood: printable ASCII, UTF-8 of the characters code page 437 has
// (as their byte), Enter (CR or LF), Tab, Backspace (DEL or BS), control
// characters, and the escape sequences of xterm-like terminals, the Linux
// console and rxvt for F1-F10, the arrows, Home, End, PgUp, PgDn, Ins and
// Del, with or without modifiers. A lone Esc is an Esc key once kEscDelay
// has passed with nothing after it. Sequences for keys the PC keyboard
// cannot give (Alt combinations, F11, F12, mouse reports) are dropped.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace platform {

using Millis = std::chrono::milliseconds;

// How long an Esc waits for the rest of an escape sequence.
constexpr Millis kEscDelay{40};

class KeyDecoder {
 public:
  // Decodes bytes that arrived at time now, appending complete keys to keys.
  // An unfinished escape sequence or UTF-8 character is held for the next
  // call.
  void feed(std::string_view bytes, Millis now, std::vector<BiosKey>& keys);

  // How long the caller may wait for more bytes before calling expire:
  // -1 when nothing is held, else the milliseconds left (0 when due).
  int wait_ms(Millis now) const;

  // With nothing more arrived by now: a held lone Esc becomes the Esc key,
  // an unfinished sequence is dropped.
  void expire(Millis now, std::vector<BiosKey>& keys);

 private:
  void decode_byte(uint8_t byte, std::vector<BiosKey>& keys);
  void finish_sequence(std::vector<BiosKey>& keys);
  void decode_utf8(uint8_t byte, std::vector<BiosKey>& keys);

  std::string sequence_;  // an escape sequence so far, starting with ESC
  Millis esc_time_{0};    // when its ESC arrived
  char32_t utf8_code_ = 0;
  int utf8_left_ = 0;     // continuation bytes still to come
};

}  // namespace platform
