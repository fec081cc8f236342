// Turns the bytes a terminal sends for keys into BIOS keys. Pure: no
// terminal behind it, time comes in as an argument, so it can be fed from a
// table in tests.
//
// Understood: printable ASCII, Enter (CR or LF), Tab, Backspace (DEL or BS),
// control characters, and the escape sequences of xterm-like terminals, the Linux
// console and rxvt for F1-F10, the arrows, Home, End, PgUp, PgDn, Ins and
// Del, with or without modifiers. A lone Esc is an Esc key once kEscDelay
// has passed with nothing after it. Sequences for keys the PC keyboard
// cannot give (Alt combinations, F11, F12, mouse reports) are dropped, and
// so is every character beyond ASCII: no byte from 0x80 up reaches the
// program as a typed character.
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
  // An unfinished escape sequence is held for the next call, and so is the
  // rest of a UTF-8 character still to be skipped.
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
  void skip_utf8(uint8_t byte, std::vector<BiosKey>& keys);

  std::string sequence_;  // an escape sequence so far, starting with ESC
  Millis esc_time_{0};    // when its ESC arrived
  int utf8_left_ = 0;     // continuation bytes of a dropped character still to come
};

}  // namespace platform
