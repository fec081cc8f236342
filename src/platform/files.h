// Open files of the emulated DOS: a buffered byte reader for sources, list
// files and the directory listing, and a writer for reports and lists.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "platform/line_end_translation.h"
#include "platform/work_check.h"

namespace platform {

// How a reader yields line ends: as stored, or with a bare LF read as CR LF
// (Linux sources give the results of their DOS copies).
enum class LineEnds { Raw, BareLfAsCrLf };

enum class WriteMode { Create, Append };

// Text translation of a writer: Text writes a CR before every LF, as a DOS
// text stream does; Binary writes bytes as given.
enum class Translation { Text, Binary };

constexpr int kEndOfFile = -1;

class InputFile {
 public:
  // Reads from an open host descriptor (taken over) of a file last
  // modified at the given host time or, in tests, from bytes. size: the
  // size of a regular file when it was opened (-1: not known); a read that
  // comes short at that size is the file's end, with no read more to find it.
  // A size of 0 says nothing: the host's own files (/proc) show 0 and hold
  // bytes that come a few kilobytes a read.
  InputFile(int fd, LineEnds line_ends, std::time_t modified = 0, int64_t size = -1);
  InputFile(std::string bytes, LineEnds line_ends);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  static constexpr size_t kBufferSize = 64 * 1024;

  // Run before every refill from the host (null: none).
  void set_work_check(const WorkCheck* check) { check_ = check; }

  // The next byte 0-255, or kEndOfFile. Read errors count as end of file.
  int read_byte() {
    if (pos_ < end_) return static_cast<uint8_t>(buffer_[pos_++]);
    return refill_and_read();
  }
  // The bytes already buffered from the reading position on (empty when the
  // next read refills), for readers that look at many bytes at once;
  // skip_buffered(n) moves the reading position past n of them, as n reads
  // would.
  std::string_view buffered() const { return std::string_view(buffer_ + pos_, end_ - pos_); }
  void skip_buffered(size_t n) { pos_ += n; }

  // Reads the next bytes of the stream, at most capacity of them, into
  // caller memory, as read_byte would read them one by one; 0 at the end of
  // the file. With nothing buffered and room for a whole translated chunk
  // (kReadCapacity), the chunk goes straight from the file to into.
  size_t read(char* into, size_t capacity);
  static constexpr size_t kReadCapacity = 2 * kBufferSize;

  // The host modification time of the file read; 0 for bytes.
  std::time_t modified() const { return modified_; }

  // Pushes back the byte just read, so that it is read next. After an end
  // of file it does nothing (the next read is the end again).
  void unread_byte();

  // A position in the stream as read (after line-end translation), for
  // seek. Seeking back to the position told last is always cheap, and so is
  // any position of a Raw stream (the position in the file); any other
  // position is reached by reading again from the start.
  int64_t tell();
  void seek(int64_t position);

  // Reads a line up to LF (the CR before it dropped); false at end of file
  // with nothing read. A last line without LF is returned too.
  bool read_line(std::string& line);

 private:
  int refill_and_read();
  // Appends the next chunk of the file, translated, to the buffer; false at
  // the end of the file.
  bool refill();
  // Reads the next chunk of the file, at most raw_capacity bytes as stored,
  // translated into out (room for 2 raw_capacity bytes, all of which it may
  // use); returns the bytes written, 0 at the end of the file.
  size_t read_chunk(char* out, size_t raw_capacity);
  // Makes room for at least size bytes, keeping [0, end_).
  void reserve(size_t size);
  size_t read_raw(char* into, size_t capacity);
  void restart();
  // A Raw stream reads on from the position in the file.
  void jump_to(int64_t position);

  std::unique_ptr<char[]> storage_;
  char* buffer_ = nullptr;  // translated bytes; [0, end_) valid
  size_t capacity_ = 0;
  size_t pos_ = 0;  // next byte to read
  size_t end_ = 0;
  int fd_ = -1;
  std::string bytes_;  // the file's bytes when read from memory
  size_t bytes_next_ = 0;
  LineEnds line_ends_;
  int64_t buffer_start_ = 0;  // stream position of buffer_[0]
  int64_t mark_ = -1;         // position told last, kept in the buffer
  LineEndState line_end_state_;
  const WorkCheck* check_ = nullptr;
  bool host_eof_ = false;
  int64_t host_size_ = -1;   // see the constructor
  int64_t host_offset_ = 0;  // the file position of the next read
  bool returned_eof_ = false;
  std::time_t modified_ = 0;
};

class OutputFile {
 public:
  OutputFile(std::FILE* stream, Translation translation) : stream_(stream), translation_(translation) {}
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Run after every write (null: none).
  void set_work_check(const WorkCheck* check) { check_ = check; }
  // Gives the stream a buffer of this many bytes, so that it writes to the
  // host that much at a time; where no memory is left for it, the stream
  // keeps the buffer it has.
  void buffer_writes(size_t bytes);
  // The stream writes a held temporary file (host path) that a close
  // without failure renames over target; a failure, a stop signal before
  // the close, or (when target exists) a destruction without close removes
  // it and leaves target as it was.
  void replace_on_close(std::string temporary, std::string target, bool replaces_existing);

  void write(std::string_view bytes);
  void put(char byte) { write(std::string_view(&byte, 1)); }
  // A line's end as write makes it: CR LF where the file translates text.
  std::string_view line_end() const { return translation_ == Translation::Text ? "\r\n" : "\n"; }
  // Writes bytes whose line ends are line_end() already, as they are. A
  // piece of kDirectWriteBytes or more is written past the stream's buffer.
  void write_untranslated(std::string_view bytes);
  static constexpr size_t kDirectWriteBytes = 32 * 1024;
  // The bytes written through this output so far: where the next byte goes
  // in a file it created (a file opened to append holds its old bytes before).
  uint64_t bytes_written() const { return bytes_written_; }
  void close();
  // Whether a write or the close failed (a full disk, a print command that
  // stopped or failed); ask after close to cover the last bytes.
  bool failed() const { return failed_; }

 private:
  void write_raw(const char* data, size_t size);
  void finish_replacement();

  // Freed after the stream is closed (members go after the destructor).
  std::unique_ptr<char, decltype(&std::free)> stream_buffer_{nullptr, &std::free};
  std::FILE* stream_;
  Translation translation_;
  const WorkCheck* check_ = nullptr;
  std::string temporary_;
  std::string target_;
  bool replaces_existing_ = false;
  std::string translated_;  // room for the bytes of a Text write, translated
  uint64_t bytes_written_ = 0;
  bool failed_ = false;
};

}  // namespace platform
