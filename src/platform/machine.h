// The emulated PC the system runs on: its screen, keyboard, standard output
// and the single way out of the program. One machine is installed at a time;
// the host entry point installs one on the real terminal, tests install a
// headless one of their own.
#pragma once

#include <any>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/video.h"
#include "platform/work_check.h"

namespace platform {

// Where the bytes the system writes to standard output go.
class Console {
 public:
  enum class Mode { Screen, Host, Capture };
  explicit Console(Mode mode) : mode_(mode) {}
  Mode mode() const { return mode_; }
  void write(std::string_view bytes);
  void flush();
  // What was written in Capture mode.
  const std::string& captured() const { return captured_; }

 private:
  friend class Machine;
  Mode mode_;
  Video* video_ = nullptr;
  const WorkCheck* check_ = nullptr;
  std::string captured_;
};

class Machine {
 public:
  Machine(Adapter adapter, Console::Mode console_mode);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Handed to the screen, the console and DOS (for the files it opens).
  WorkCheck check;
  Video video;
  Keyboard keyboard;
  Console console;
  Printer printer{""};  // handed to DOS, whose PRN it is
  // DOS with drive C: on the host root until the host entry point or a
  // test maps the drives.
  Dos dos{{}, "/"};
  // The screen layer's own state (its current attribute, insert mode...),
  // kept here so that a fresh machine starts with a fresh screen. The
  // platform never looks inside it.
  std::any screen_state;
};

// The installed machine.
Machine& machine();

// Installs a machine for the lifetime of the scope, putting back the one
// before it afterwards.
class MachineScope {
 public:
  explicit MachineScope(std::unique_ptr<Machine> machine);
  ~MachineScope();
  MachineScope(const MachineScope&) = delete;
  MachineScope& operator=(const MachineScope&) = delete;

 private:
  std::unique_ptr<Machine> machine_;
  Machine* previous_;
};

// Thrown by end_program; the host entry point restores the terminal and
// ends the process with the status, tests read it.
struct ProgramExit {
  int status;
};

// The one way the system ends the program.
[[noreturn]] void end_program(int status);

// The screen as text: one line per row, glyphs as UTF-8, trailing blanks
// trimmed, trailing empty rows dropped.
std::string screen_text(const Video& video);
// One row as UTF-8, untrimmed (80 glyphs).
std::string row_text(const Video& video, int row);

}  // namespace platform
