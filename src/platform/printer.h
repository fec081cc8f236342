// The printer on the first parallel port, device PRN. QUORLIN_PRINTER names
// where printed bytes go: a file or device path (appended to) or
// "|command args..." (each print job piped into the command, run directly
// without a shell; the arguments are split at blanks and tabs, with no
// quoting). Unset: no printer is attached. The command runs in a process
// group of its own, out of reach of the terminal's Ctrl-C; a run that is
// stopped gives its job up (the command is ended) instead of waiting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/files.h"

namespace platform {

// BIOS printer status bits.
constexpr uint8_t kPrinterIoError = 0x08;
constexpr uint8_t kPrinterSelected = 0x10;
constexpr uint8_t kPrinterOutOfPaper = 0x20;
constexpr uint8_t kPrinterNotBusy = 0x80;

class Printer {
 public:
  explicit Printer(std::string target) : target_(std::move(target)) {}
  // The printer QUORLIN_PRINTER names (none when it is unset).
  static Printer from_environment();
  const std::string& target() const { return target_; }
  // Ready (not busy, selected), or an I/O error when no printer is attached
  // or its path cannot be written.
  uint8_t status() const;
  // A print job; null when no printer is attached or it cannot be opened.
  // Its writes, and a command's waits for room, run the check.
  std::unique_ptr<OutputFile> open(Translation translation, const WorkCheck* check = nullptr) const;

 private:
  std::string target_;
};

}  // namespace platform
