/*
 * Wires the parts of the emulated PC together and keeps the pointer to the installed machine. The
 * Machine constructor hands its check, screen and printer to the parts that use them; console
 * bytes then go by mode to the screen, stdout or a string. machine() may be called only while a
 * MachineScope is alive.
 */
#include "platform/machine.h"

#include "platform/cp437.h"

namespace platform {
namespace {
Machine* installed = nullptr;
}

void Console::write(std::string_view bytes) {
  switch (mode_) {
    case Mode::Screen:
      for (char c : bytes) video_->teletype(static_cast<uint8_t>(c));
      break;
    case Mode::Host:
      std::fwrite(bytes.data(), 1, bytes.size(), stdout);
      if (check_) (*check_)();
      break;
    case Mode::Capture: captured_.append(bytes); break;
  }
}

void Console::flush() {
  if (mode_ == Mode::Host) std::fflush(stdout);
}

// Other parts keep pointers into this object, so it must stay at one address.
Machine::Machine(Adapter adapter, Console::Mode console_mode) : video(adapter), console(console_mode) {
  console.video_ = &video;
  console.check_ = &check;
  video.set_change_hook([this] { check(); });
  dos.set_work_check(&check);
  dos.set_printer(&printer);
}

Machine& machine() { return *installed; }

MachineScope::MachineScope(std::unique_ptr<Machine> machine) : machine_(std::move(machine)), previous_(installed) {
  installed = machine_.get();
}

// Nested scopes must end in reverse order; the pointer is put back before machine_ is destroyed.
MachineScope::~MachineScope() { installed = previous_; }

void end_program(int status) { throw ProgramExit{status}; }

std::string row_text(const Video& video, int row) {
  std::string out;
  for (int column = 0; column < kColumns; ++column) append_cp437_utf8(out, video.cell(row, column).character);
  return out;
}

std::string screen_text(const Video& video) {
  std::string out;
  std::string pending;  // empty rows held back until a row with text follows
  for (int row = 0; row < kRows; ++row) {
    int end = kColumns;
    while (end > 0 && cp437_to_unicode(video.cell(row, end - 1).character) == U' ') --end;
    if (end == 0) {
      pending += '\n';
      continue;
    }
    // Rows "A", empty, "B" give "A\n\nB\n"; empty rows after "B" stay in pending and are dropped.
    out += pending;
    pending.clear();
    for (int column = 0; column < end; ++column) append_cp437_utf8(out, video.cell(row, column).character);
    out += '\n';
  }
  return out;
}

}  // namespace platform
