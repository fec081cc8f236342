#include "platform/files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/signals.h"

namespace platform {
namespace {
// How far behind the reading position the position told last is kept in
// the buffer; a seek further back reads the file again from its start.
constexpr int64_t kMarkKeepLimit = 1024 * 1024;
}  // namespace

// The buffer is made at the first refill: a reader that takes the stream
// into its own memory (read) never needs one, and a run opens thousands of
// files.
InputFile::InputFile(int fd, LineEnds line_ends, std::time_t modified, int64_t size)
    : fd_(fd), line_ends_(line_ends), host_size_(size), modified_(modified) {}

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
    if (n >= 0) {
      host_offset_ += n;
      if (static_cast<size_t>(n) < capacity && host_size_ > 0 && host_offset_ >= host_size_) host_eof_ = true;
      return static_cast<size_t>(n);
    }
    if (errno != EINTR) return 0;  // a read error ends the file
  }
}

void InputFile::reserve(size_t size) {
  if (size <= capacity_) return;
  size_t capacity = std::max(size, 2 * capacity_);
  auto storage = std::make_unique_for_overwrite<char[]>(capacity);
  if (end_ > 0) std::memcpy(storage.get(), buffer_, end_);
  storage_ = std::move(storage);
  buffer_ = storage_.get();
  capacity_ = capacity;
}

size_t InputFile::read_chunk(char* out, size_t raw_capacity) {
  if (host_eof_) return 0;
  if (check_) (*check_)();
  size_t n;
  size_t written;
  if (line_ends_ == LineEnds::Raw) {
    n = written = read_raw(out, raw_capacity);
  } else {
    // Translated in place: the stored bytes go to the second half, and the
    // translation, which writes at most two bytes for each one it has read,
    // never reaches the bytes it has still to read.
    char* raw = out + raw_capacity;
    n = read_raw(raw, raw_capacity);
    written = translate_bare_lfs(raw, n, out, line_end_state_);
  }
  if (n == 0) host_eof_ = true;
  return written;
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
  if (end_ > keep_from) std::memmove(buffer_, buffer_ + keep_from, end_ - keep_from);
  buffer_start_ += static_cast<int64_t>(keep_from);
  pos_ -= keep_from;
  end_ -= keep_from;
  if (host_eof_) return false;
  reserve(end_ + 2 * kBufferSize);
  size_t written = read_chunk(buffer_ + end_, kBufferSize);
  end_ += written;
  return written > 0;
}

size_t InputFile::read(char* into, size_t capacity) {
  if (pos_ == end_ && mark_ < 0 && capacity >= kReadCapacity) {
    // Nothing buffered and no position to keep: the stream goes on at into.
    buffer_start_ += static_cast<int64_t>(end_);
    pos_ = end_ = 0;
    size_t written = read_chunk(into, kBufferSize);
    buffer_start_ += static_cast<int64_t>(written);
    return written;
  }
  while (pos_ >= end_)
    if (!refill()) return 0;
  size_t n = std::min(capacity, end_ - pos_);
  std::memcpy(into, buffer_ + pos_, n);
  pos_ += n;
  return n;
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
  pos_ = end_ = 0;
  buffer_start_ = 0;
  line_end_state_.cr_before = false;
  host_eof_ = false;
  host_offset_ = 0;
  if (fd_ < 0) {
    bytes_next_ = 0;
  } else if (::lseek(fd_, 0, SEEK_SET) != 0) {
    host_eof_ = true;  // not seekable: what cannot be read again reads as the end
  }
}

void InputFile::jump_to(int64_t position) {
  pos_ = end_ = 0;
  buffer_start_ = position;
  host_eof_ = false;
  host_offset_ = position;
  if (fd_ < 0) {
    bytes_next_ = static_cast<size_t>(std::min<int64_t>(position, static_cast<int64_t>(bytes_.size())));
  } else if (::lseek(fd_, position, SEEK_SET) != position) {
    host_eof_ = true;  // not seekable: what cannot be reached reads as the end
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
  if (line_ends_ == LineEnds::Raw) {
    jump_to(position);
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

void OutputFile::buffer_writes(size_t bytes) {
  // From malloc, not new: the stream holds it until the close, like one it
  // took itself.
  std::unique_ptr<char, decltype(&std::free)> buffer(static_cast<char*>(std::malloc(bytes)), &std::free);
  if (buffer && std::setvbuf(stream_, buffer.get(), _IOFBF, bytes) == 0) stream_buffer_ = std::move(buffer);
}

void OutputFile::write_raw(const char* data, size_t size) {
  bytes_written_ += size;
  // A large piece for a host file goes to it as it is, after what the
  // stream holds: through the stream it would only be copied into the
  // stream's buffer. A stream of the program's own (a print job) has no
  // host file and takes every piece itself.
  const int fd = size >= kDirectWriteBytes ? ::fileno(stream_) : -1;
  if (fd < 0) {
    if (std::fwrite(data, 1, size, stream_) != size) failed_ = true;
    return;
  }
  if (std::fflush(stream_) != 0) {
    failed_ = true;
    return;
  }
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      failed_ = true;
      return;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
}

void OutputFile::write(std::string_view bytes) {
  if (!stream_ || translation_ == Translation::Binary) return write_untranslated(bytes);
  // Translated whole, for one write to the stream. Each LF gains a CR, so
  // the translation takes at most twice the bytes.
  if (translated_.size() < 2 * bytes.size()) translated_.resize(2 * bytes.size());
  char* out = translated_.data();
  const char* from = bytes.data();
  const char* end = from + bytes.size();
  for (const char* lf; (lf = static_cast<const char*>(std::memchr(from, '\n', end - from))); from = lf + 1) {
    out = std::copy(from, lf, out);
    *out++ = '\r';
    *out++ = '\n';
  }
  out = std::copy(from, end, out);
  write_untranslated(std::string_view(translated_.data(), static_cast<size_t>(out - translated_.data())));
}

void OutputFile::write_untranslated(std::string_view bytes) {
  if (!stream_) return;
  write_raw(bytes.data(), bytes.size());
  if (check_) (*check_)();
}

OutputFile::~OutputFile() {
  // Still open here, the output is unfinished: the run ended before it did.
  // It never replaces a file that had the name, and a stopped run keeps none.
  if (stream_ && (stop_requested() || replaces_existing_)) failed_ = true;
  close();
}

void OutputFile::replace_on_close(std::string temporary, std::string target, bool replaces_existing) {
  temporary_ = std::move(temporary);
  target_ = std::move(target);
  replaces_existing_ = replaces_existing;
}

void OutputFile::close() {
  if (stream_ && std::fclose(stream_) != 0) failed_ = true;
  stream_ = nullptr;
  finish_replacement();
}

void OutputFile::finish_replacement() {
  if (temporary_.empty()) return;
  if (failed_ || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    failed_ = true;
    ::unlink(temporary_.c_str());
  }
  release_temporary_file(temporary_);
  temporary_.clear();
}

}  // namespace platform
