#include "platform/files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/machine.h"

namespace platform {
namespace {
// How far behind the reading position the position told last is kept in
// the buffer; a seek further back reads the file again from its start.
constexpr int64_t kMarkKeepLimit = 1024 * 1024;
}  // namespace

InputFile::InputFile(int fd, LineEnds line_ends) : fd_(fd), line_ends_(line_ends) {}

InputFile::InputFile(std::string bytes, LineEnds line_ends) : bytes_(std::move(bytes)), line_ends_(line_ends) {}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

size_t InputFile::read_raw(char* into, size_t capacity) {
  if (fd_ < 0) {
    size_t n = std::min(capacity, bytes_.size() - bytes_next_);
    std::memcpy(into, bytes_.data() + bytes_next_, n);
    bytes_next_ += n;
    return n;
  }
  for (;;) {
    ssize_t n = ::read(fd_, into, capacity);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) return 0;  // a read error ends the file
  }
}

bool InputFile::refill() {
  // Keep the byte just read (for unread_byte) and everything from the
  // position told last (for seek), drop the rest.
  size_t keep_from = pos_ > 0 ? pos_ - 1 : 0;
  if (mark_ >= buffer_start_) {
    if (buffer_start_ + static_cast<int64_t>(pos_) - mark_ <= kMarkKeepLimit)
      keep_from = std::min(keep_from, static_cast<size_t>(mark_ - buffer_start_));
    else
      mark_ = -1;
  }
  buffer_.erase(0, keep_from);
  buffer_start_ += static_cast<int64_t>(keep_from);
  pos_ -= keep_from;
  end_ = buffer_.size();
  if (host_eof_) return false;

  if (machine_installed()) machine().poll();
  raw_.resize(kBufferSize);
  size_t n = read_raw(raw_.data(), raw_.size());
  if (n == 0) {
    host_eof_ = true;
    return false;
  }
  if (line_ends_ == LineEnds::Raw) {
    buffer_.append(raw_.data(), n);
  } else {
    append_translated(raw_.data(), n);
  }
  end_ = buffer_.size();
  return true;
}

// A bare LF gets the CR before it; the runs between line feeds are copied
// whole.
void InputFile::append_translated(const char* raw, size_t n) {
  size_t old_size = buffer_.size();
  buffer_.resize(old_size + 2 * n);
  char* out = buffer_.data() + old_size;
  const char* end = raw + n;
  while (raw < end) {
    const char* lf = static_cast<const char*>(std::memchr(raw, '\n', end - raw));
    const char* run_end = lf ? lf : end;
    size_t run = run_end - raw;
    std::memcpy(out, raw, run);
    out += run;
    if (!lf) {
      last_raw_was_cr_ = run > 0 ? raw[run - 1] == '\r' : last_raw_was_cr_;
      break;
    }
    bool cr_before = run > 0 ? lf[-1] == '\r' : last_raw_was_cr_;
    if (!cr_before) *out++ = '\r';
    *out++ = '\n';
    last_raw_was_cr_ = false;
    raw = lf + 1;
  }
  buffer_.resize(out - buffer_.data());
}

int InputFile::refill_and_read() {
  while (pos_ >= end_) {
    if (!refill()) {
      returned_eof_ = true;
      return kEndOfFile;
    }
  }
  return static_cast<uint8_t>(buffer_[pos_++]);
}

void InputFile::unread_byte() {
  if (returned_eof_) {
    returned_eof_ = false;
    return;
  }
  if (pos_ > 0) --pos_;
}

int64_t InputFile::tell() {
  mark_ = buffer_start_ + static_cast<int64_t>(pos_);
  return mark_;
}

void InputFile::restart() {
  buffer_.clear();
  pos_ = end_ = 0;
  buffer_start_ = 0;
  last_raw_was_cr_ = false;
  host_eof_ = false;
  if (fd_ < 0) {
    bytes_next_ = 0;
  } else if (::lseek(fd_, 0, SEEK_SET) != 0) {
    host_eof_ = true;  // not seekable: what cannot be read again reads as the end
  }
}

void InputFile::seek(int64_t position) {
  returned_eof_ = false;
  position = std::max<int64_t>(position, 0);
  // The seek uses up the position told last: later refills need not keep
  // the bytes behind it.
  mark_ = -1;
  if (position >= buffer_start_ && position <= buffer_start_ + static_cast<int64_t>(end_)) {
    pos_ = static_cast<size_t>(position - buffer_start_);
    return;
  }
  restart();
  while (buffer_start_ + static_cast<int64_t>(end_) < position) {
    pos_ = end_;
    if (!refill()) break;
  }
  pos_ = static_cast<size_t>(std::min<int64_t>(position - buffer_start_, static_cast<int64_t>(end_)));
}

bool InputFile::read_line(std::string& line) {
  line.clear();
  for (;;) {
    int c = read_byte();
    if (c == kEndOfFile) return !line.empty();
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line += static_cast<char>(c);
  }
}

void OutputFile::write(std::string_view bytes) {
  if (!stream_) return;
  if (translation_ == Translation::Binary) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream_);
    return;
  }
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    std::fwrite(bytes.data() + start, 1, i - start, stream_);
    std::fwrite("\r\n", 1, 2, stream_);
    start = i + 1;
  }
  std::fwrite(bytes.data() + start, 1, bytes.size() - start, stream_);
}

void OutputFile::close() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
}

}  // namespace platform
