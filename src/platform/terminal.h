// The real terminal, the only code that knows ncursesw. It shows the 80 x 25
// cells of a Video at the terminal's top-left corner, places the hardware
// cursor (the PC's underline, where the terminal can set the cursor's shape;
// its own shape is put back on the way out), and turns the keys typed on it
// into BIOS keys. It is opened on /dev/tty, so the host's standard output
// stays free for the program.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/video.h"

struct screen;  // ncurses' SCREEN

namespace platform {

class Terminal {
 public:
  // Opens /dev/tty in full-screen mode. Null, with error naming what
  // failed, when there is no terminal or its type is unknown.
  static std::unique_ptr<Terminal> open(std::string& error);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // The colours the terminal shows (0 when it shows none).
  int colour_count() const;

  // From now on the terminal shows this screen, in colour when the video's
  // adapter is the colour one.
  void show(const Video& video);

  // The keyboard's host wait: draws the screen, then blocks (no CPU) until
  // at least one key has been pushed. Keys typed while the terminal is too
  // small to show the screen are pushed, in order, once it is large enough.
  // Throws HostSignal for a stop signal and when the terminal hangs up.
  bool wait_for_keys(Keyboard& keyboard);

  // For long work: redraws when the screen changed and the last drawing is
  // older than kDrawInterval; follows a change of the terminal's size.
  void refresh_if_due();

  // Restores the terminal's modes and normal screen, then writes text to it.
  // Nothing is drawn afterwards.
  void close(std::string_view text_after);

 private:
  Terminal() = default;
  bool too_small() const;
  bool push_held_keys(Keyboard& keyboard);
  // Whether the terminal shows the screen as it is, its bells rung.
  bool drawn() const;
  void draw(bool force);
  void draw_cells();
  void ring_bell();
  void follow_resize();

  std::FILE* tty_ = nullptr;
  int fd_ = -1;
  ::screen* screen_ = nullptr;
  const Video* video_ = nullptr;
  bool colour_ = false;
  bool sixteen_colours_ = false;  // else bright foregrounds are drawn bold
  uint64_t drawn_generation_ = 0;
  bool must_draw_ = true;
  std::chrono::steady_clock::time_point last_draw_{};
  int rung_bells_ = 0;
  std::chrono::steady_clock::time_point last_bell_{};
  KeyDecoder decoder_;
  std::vector<BiosKey> held_keys_;  // typed while the screen was hidden
  // Where the terminal can set its cursor's shape: the PC's underline,
  // until it is first sent, and the user's shape for the way out.
  std::string underline_cursor_;
  std::string user_cursor_;
};

constexpr std::chrono::milliseconds kDrawInterval{33};  // a frame
// The shortest time between two bells the terminal sounds.
constexpr std::chrono::milliseconds kBellInterval{200};

// The one-line request shown while the terminal is smaller than 80 x 25,
// as long as fits in columns: shorter forms drop words, never part of a
// number; empty when not even "80x25" fits.
std::string enlarge_request(int columns, int rows);

}  // namespace platform
