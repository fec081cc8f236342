// Where the listing's bytes go: standard output (the console), the printer
// device or a file. Every "\n" written reaches the output as CR LF. The
// printer and a file take the bytes in blocks; what is still held when the
// output goes away (an ended run) is written to the file first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

class ListingOutput {
 public:
  // Standard output.
  ListingOutput() = default;
  // A printer job or a file opened with Translation::Text.
  explicit ListingOutput(std::unique_ptr<platform::OutputFile> file) : file_(std::move(file)) {}
  ~ListingOutput();
  ListingOutput(ListingOutput&&) = default;
  ListingOutput& operator=(ListingOutput&&) = default;

  void write(std::string_view text);
  // The bytes written so far, each "\n" counted once.
  [[nodiscard]] uint64_t bytes_written() const { return bytes_written_; }
  // Flushes standard output, or closes the printer job or the file; false
  // when a write or the close failed.
  [[nodiscard]] bool close();
  // The file, still open, for more output after the listing (null for
  // standard output).
  [[nodiscard]] std::unique_ptr<platform::OutputFile> take_file();

 private:
  void write_block();

  std::unique_ptr<platform::OutputFile> file_;  // null for standard output
  std::string block_;                           // bytes for file_ not written yet
  uint64_t bytes_written_ = 0;
};
