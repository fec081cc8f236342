// The scanner's reader over a source file: the file's bytes in a buffer of
// its own, shaped for readers that look at whole blocks of bytes at once.
// The buffer starts on a block boundary and is followed by a block of
// zeros, so every kBlockSize-aligned block that holds a buffered byte can
// be read, and the byte after the buffered ones too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/files.h"

class ScanReader {
 public:
  static constexpr size_t kBlockSize = 64;

  ScanReader();

  // Drops what is buffered and reads file (kept open by the caller while
  // it is read; null: none is read) from its start.
  void restart(platform::InputFile* file);

  // The next byte 0-255, or platform::kEndOfFile.
  int read_byte() {
    if (pos_ < end_) return static_cast<uint8_t>(buffer_[pos_++]);
    return refill_and_read();
  }
  // Pushes back the byte just read; after an end of file it does nothing.
  void unread_byte();

  // The buffered bytes from the reading position on; skip_buffered(n) moves
  // past n of them, as n reads would.
  std::string_view buffered() const { return std::string_view(buffer_ + pos_, end_ - pos_); }
  void skip_buffered(size_t n) { pos_ += n; }

  // The reading position in the file's stream, as the file tells it.
  int64_t position() const { return buffer_start_ + static_cast<int64_t>(pos_); }

  // Changes whenever the buffered bytes may have moved or changed, to a
  // number this reader had not before: what a reader worked out about the
  // bytes at buffer addresses holds while it stays the same.
  uint64_t generation() const { return generation_; }

 private:
  int refill_and_read();
  // After every change to the buffer: zeros the block after the buffered
  // bytes and takes a new generation.
  void bytes_changed();

  platform::InputFile* file_ = nullptr;
  std::unique_ptr<char[]> storage_;  // the buffer and its alignment and padding
  char* buffer_;                     // [0, end_) valid
  size_t pos_ = 0;                   // next byte to read
  size_t end_ = 0;
  int64_t buffer_start_ = 0;  // stream position of buffer_[0]
  uint64_t generation_ = 0;
  bool returned_eof_ = false;
};
