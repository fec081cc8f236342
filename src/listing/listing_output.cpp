#include "listing/listing_output.h"

#include <string>

#include "platform/machine.h"

namespace {
// The bytes held for the printer or the file before they are written.
constexpr size_t kBlockSize = 64 * 1024;
}  // namespace

ListingOutput::~ListingOutput() { write_block(); }

void ListingOutput::write(std::string_view text) {
  bytes_written_ += text.size();
  if (file_) {
    block_.append(text);
    if (block_.size() >= kBlockSize) write_block();
    return;
  }
  // Standard output is a DOS text stream: a CR goes before every LF, so the
  // teletype on the screen also returns to column 0.
  std::string bytes;
  bytes.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  platform::machine().console.write(bytes);
}

void ListingOutput::write_block() {
  if (!file_ || block_.empty()) return;
  // Emptied first: the write may end the run, and what it was given is not
  // given again.
  std::string block = std::move(block_);
  block_.clear();
  file_->write(block);
}

std::unique_ptr<platform::OutputFile> ListingOutput::take_file() {
  write_block();
  return std::move(file_);
}

bool ListingOutput::close() {
  if (!file_) {
    platform::machine().console.flush();
    return true;
  }
  write_block();
  file_->close();
  bool written = !file_->failed();
  file_.reset();
  return written;
}
