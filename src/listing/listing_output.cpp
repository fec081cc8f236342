#include "listing/listing_output.h"

#include <string>

#include "platform/machine.h"

void ListingOutput::write(std::string_view text) {
  bytes_written_ += text.size();
  if (file_) {
    file_->write(text);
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

bool ListingOutput::close() {
  if (!file_) {
    platform::machine().console.flush();
    return true;
  }
  file_->close();
  bool written = !file_->failed();
  file_.reset();
  return written;
}
