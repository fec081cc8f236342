#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "test_support.h"

using platform::InputFile;
using platform::kEndOfFile;
using platform::LineEnds;

namespace {

std::string read_all(InputFile& in) {
  std::string out;
  for (int c = in.read_byte(); c != kEndOfFile; c = in.read_byte()) out += static_cast<char>(c);
  return out;
}

// A host file holding bytes, opened for reading; removed when done.
class HostFile {
 public:
  explicit HostFile(const std::string& bytes) {
    char name[] = "/tmp/quorlin-files-XXXXXX";
    int fd = mkstemp(name);
    path_ = name;
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
  ~HostFile() { ::unlink(path_.c_str()); }
  int open_fd() const { return ::open(path_.c_str(), O_RDONLY); }

 private:
  std::string path_;
};

// Bytes of n lines "line N" ended by the given line end.
std::string numbered_lines(int n, const std::string& end) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "line " + std::to_string(i) + end;
  return out;
}

}  // namespace

TEST(InputFile, BareLfReadsAsCrLf) {
  struct Case {
    std::string stored;
    std::string raw;
    std::string translated;
  } cases[] = {
      {"a\nb", "a\nb", "a\r\nb"},   {"a\r\nb", "a\r\nb", "a\r\nb"},
      {"\n\n", "\n\n", "\r\n\r\n"}, {"x\r\r\n", "x\r\r\n", "x\r\r\n"},
      {"\r", "\r", "\r"},           {"", "", ""},
  };
  for (const Case& c : cases) {
    InputFile raw(c.stored, LineEnds::Raw);
    InputFile translated(c.stored, LineEnds::BareLfAsCrLf);
    EXPECT_EQ(read_all(raw), c.raw);
    EXPECT_EQ(read_all(translated), c.translated);
  }
}

// Line ends are translated 16 bytes at a time where the host allows: every
// mix of plain bytes, CR and LF up to a dozen blocks long reads as the byte
// by byte rule gives it.
TEST(InputFile, BareLfReadsAsCrLfAtEveryPlaceOfABlock) {
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    // Dense line ends, a few in long runs, or CR LF line ends only up to
    // some place.
    std::string_view mix = round % 3 == 0 ? "a\r\n\n" : "aaaaaaaaaaaaa\r\n\n";
    std::string stored(random() % 200, 'a');
    for (char& c : stored) c = mix[random() % mix.size()];
    if (round % 3 == 2) {
      size_t bare_from = random() % (stored.size() + 1);
      for (size_t i = 1; i < bare_from; ++i)
        if (stored[i] == '\n') stored[i - 1] = '\r';
    }
    std::string expected;
    for (size_t i = 0; i < stored.size(); ++i) {
      if (stored[i] == '\n' && (i == 0 || stored[i - 1] != '\r')) expected += '\r';
      expected += stored[i];
    }
    InputFile in(stored, LineEnds::BareLfAsCrLf);
    ASSERT_EQ(read_all(in), expected) << round;
  }
}

// A reader taking chunks into its own memory gets the bytes read_byte
// gives, across refills, and a seek back to a position told reads on from
// there as before.
TEST(InputFile, ReadIntoCallerMemoryGivesTheBytesReadByteGives) {
  std::string stored = numbered_lines(40000, "\n");
  for (LineEnds line_ends : {LineEnds::Raw, LineEnds::BareLfAsCrLf}) {
    InputFile bytewise(stored, line_ends);
    const std::string expected = read_all(bytewise);
    for (size_t capacity : {size_t{1}, size_t{7}, InputFile::kReadCapacity}) {
      InputFile in(stored, line_ends);
      std::string got;
      std::string chunk(capacity, '\0');
      for (int round = 0;; ++round) {
        if (round % 5 == 4) {
          // A look-ahead: a few bytes read, then back.
          int64_t back = in.tell();
          for (int i = 0; i < 100; ++i) in.read_byte();
          in.seek(back);
        }
        size_t n = in.read(chunk.data(), capacity);
        if (n == 0) break;
        ASSERT_LE(n, capacity);
        got.append(chunk.data(), n);
        ASSERT_EQ(in.tell(), static_cast<int64_t>(got.size())) << capacity;
      }
      EXPECT_EQ(got, expected) << capacity;
    }
  }
}

TEST(InputFile, LfFileMatchesCrlfCopyAcrossRefills) {
  std::string crlf = numbered_lines(30000, "\r\n");
  HostFile lf_file(numbered_lines(30000, "\n"));
  HostFile crlf_file(crlf);
  InputFile lf(lf_file.open_fd(), LineEnds::BareLfAsCrLf);
  InputFile copy(crlf_file.open_fd(), LineEnds::BareLfAsCrLf);
  EXPECT_EQ(read_all(lf), crlf);
  EXPECT_EQ(read_all(copy), crlf);
}

TEST(InputFile, CrAtTheEndOfOneChunkAndLfAtTheStartOfTheNext) {
  std::string stored(InputFile::kBufferSize - 1, 'a');
  stored += "\r\nb\n";
  InputFile in(stored, LineEnds::BareLfAsCrLf);
  std::string expected(InputFile::kBufferSize - 1, 'a');
  expected += "\r\nb\r\n";
  EXPECT_EQ(read_all(in), expected);
}

class InputFileBuffering : public HeadlessTest {};

TEST_F(InputFileBuffering, ReadsTheHostFileInChunksCheckingAtEachRefill) {
  int polls = 0;
  pc().check.set_action([&] { ++polls; });
  std::string bytes(3 * InputFile::kBufferSize + 10, 'x');
  HostFile file(bytes);
  InputFile in(file.open_fd(), LineEnds::Raw);
  in.set_work_check(&pc().check);
  EXPECT_EQ(read_all(in).size(), bytes.size());
  EXPECT_GE(polls, 4);
  EXPECT_LE(polls, 5);  // four chunks and the read that finds the end
}

// A file whose size at its opening is known ends at a read that comes
// short at that size, with no read more; every byte there is read whatever
// the size says (a file that grew or shrank after it was opened).
TEST_F(InputFileBuffering, ReadsNoMoreOnceAShortReadReachesTheSizeAtOpening) {
  const int64_t kBuffer = InputFile::kBufferSize;
  struct Case {
    int64_t bytes;
    int64_t size_at_opening;
    int reads;
  };
  for (const Case& c :
       {Case{0, 0, 1}, Case{10, 10, 1}, Case{kBuffer, kBuffer, 2}, Case{kBuffer + 10, kBuffer + 10, 2},
        Case{3 * kBuffer + 1, 3 * kBuffer + 1, 4}, Case{10, -1, 2}, Case{100, 90, 1}, Case{100, 200, 2}}) {
    for (LineEnds line_ends : {LineEnds::Raw, LineEnds::BareLfAsCrLf}) {
      int reads = 0;
      pc().check.set_action([&] { ++reads; });
      std::string bytes = numbered_lines(static_cast<int>(c.bytes), "\r\n").substr(0, static_cast<size_t>(c.bytes));
      HostFile file(bytes);
      InputFile in(file.open_fd(), line_ends, 0, c.size_at_opening);
      in.set_work_check(&pc().check);
      EXPECT_EQ(read_all(in), bytes) << c.bytes << " " << c.size_at_opening;
      EXPECT_EQ(reads, c.reads) << c.bytes << " " << c.size_at_opening;
    }
  }
}

// A file of the host's own whose size shows 0 while its reads bring a few
// kilobytes each is read to its end.
TEST(InputFile, FileOfSizeZeroIsReadToItsEnd) {
  auto plain_read = [](int fd) {
    std::string bytes;
    char chunk[65536];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<size_t>(n));
    ::close(fd);
    return bytes;
  };
  int fd = ::open("/proc/cpuinfo", O_RDONLY);
  if (fd < 0) GTEST_SKIP() << "no /proc/cpuinfo";
  std::string expected = plain_read(fd);
  struct stat st;
  fd = ::open("/proc/cpuinfo", O_RDONLY);
  ASSERT_EQ(::fstat(fd, &st), 0);
  ASSERT_EQ(st.st_size, 0);
  InputFile in(fd, LineEnds::Raw, 0, st.st_size);
  EXPECT_EQ(read_all(in), expected);
}

TEST(InputFile, UnreadGivesTheByteAgainAlsoAtAChunkBoundary) {
  std::string bytes(InputFile::kBufferSize, 'a');
  bytes += "bc";
  InputFile in(bytes, LineEnds::Raw);
  for (size_t i = 0; i + 1 < InputFile::kBufferSize; ++i) in.read_byte();
  EXPECT_EQ(in.read_byte(), 'a');  // the last byte of the first chunk
  in.unread_byte();
  EXPECT_EQ(in.read_byte(), 'a');
  EXPECT_EQ(in.read_byte(), 'b');  // refills
  in.unread_byte();
  EXPECT_EQ(in.read_byte(), 'b');
  EXPECT_EQ(in.read_byte(), 'c');
  EXPECT_EQ(in.read_byte(), kEndOfFile);
  in.unread_byte();  // pushing back the end changes nothing
  EXPECT_EQ(in.read_byte(), kEndOfFile);
}

TEST(InputFile, SeekReturnsToThePositionToldLastAcrossRefills) {
  HostFile file(numbered_lines(40000, "\n"));
  InputFile in(file.open_fd(), LineEnds::BareLfAsCrLf);
  std::string before;
  for (int i = 0; i < 60000; ++i) before += static_cast<char>(in.read_byte());
  int64_t told = in.tell();
  EXPECT_EQ(told, 60000);
  std::string ahead;
  for (int i = 0; i < 200000; ++i) ahead += static_cast<char>(in.read_byte());
  in.seek(told);
  std::string again;
  for (int i = 0; i < 200000; ++i) again += static_cast<char>(in.read_byte());
  EXPECT_EQ(again, ahead);
  EXPECT_EQ(before + ahead, numbered_lines(40000, "\r\n").substr(0, 260000));
}

// A chunk is translated in the memory it was read into, so the more bare
// LFs it holds the closer the translation comes to the bytes it has still
// to read: chunks of nothing but LFs double whole, through both the buffer
// and a read into caller memory.
TEST(InputFile, ChunksOfBareLfsTranslateWhole) {
  for (std::string_view mix : {"\n", "\n\n\n\na", "\r\n\n"}) {
    std::string stored;
    while (stored.size() < 3 * InputFile::kBufferSize + 7) stored += mix;
    std::string expected;
    for (size_t i = 0; i < stored.size(); ++i) {
      if (stored[i] == '\n' && (i == 0 || stored[i - 1] != '\r')) expected += '\r';
      expected += stored[i];
    }
    InputFile by_bytes(stored, LineEnds::BareLfAsCrLf);
    EXPECT_EQ(read_all(by_bytes), expected) << mix.size();
    InputFile by_chunks(stored, LineEnds::BareLfAsCrLf);
    std::string got;
    std::vector<char> into(InputFile::kReadCapacity);
    for (size_t n; (n = by_chunks.read(into.data(), into.size())) > 0;) got.append(into.data(), n);
    EXPECT_EQ(got, expected) << mix.size();
  }
}

TEST(InputFile, SeekToAnEarlierPositionReadsAgainFromTheStart) {
  std::string stored = numbered_lines(50000, "\n");
  std::string translated = numbered_lines(50000, "\r\n");
  HostFile file(stored);
  InputFile from_host(file.open_fd(), LineEnds::BareLfAsCrLf);
  InputFile from_bytes(stored, LineEnds::BareLfAsCrLf);
  for (InputFile* in : {&from_host, &from_bytes}) {
    for (int i = 0; i < 300000; ++i) in->read_byte();
    in->seek(100);
    std::string got;
    for (int i = 0; i < 20; ++i) got += static_cast<char>(in->read_byte());
    EXPECT_EQ(got, translated.substr(100, 20));
  }
}

// A raw stream reaches any position directly, forwards and back, from the
// host and from bytes alike; a position past the end reads as the end.
TEST(InputFile, RawStreamSeeksToAnyPosition) {
  std::string stored = numbered_lines(50000, "\r\n");
  HostFile file(stored);
  InputFile from_host(file.open_fd(), LineEnds::Raw);
  InputFile from_bytes(stored, LineEnds::Raw);
  for (InputFile* in : {&from_host, &from_bytes}) {
    for (int64_t position : {int64_t{300000}, int64_t{7}, int64_t{200000}, int64_t{0}}) {
      in->seek(position);
      std::string got;
      for (int i = 0; i < 20; ++i) got += static_cast<char>(in->read_byte());
      EXPECT_EQ(got, stored.substr(static_cast<size_t>(position), 20)) << position;
      EXPECT_EQ(in->tell(), position + 20);
    }
    in->seek(static_cast<int64_t>(stored.size()) + 5);
    EXPECT_EQ(in->read_byte(), kEndOfFile);
  }
}

TEST(InputFile, ReadLineDropsTheCrAndKeepsALastLineWithoutEnd) {
  InputFile in(std::string("one\r\ntwo\n\nthree"), LineEnds::Raw);
  std::string line;
  const char* expected[] = {"one", "two", "", "three"};
  for (const char* e : expected) {
    ASSERT_TRUE(in.read_line(line));
    EXPECT_EQ(line, e);
  }
  EXPECT_FALSE(in.read_line(line));
}

TEST(InputFile, ReadErrorCountsAsEndOfFile) {
  InputFile in(::open("/tmp", O_RDONLY | O_DIRECTORY), LineEnds::Raw);
  EXPECT_EQ(in.read_byte(), kEndOfFile);
}

// Small pieces go through the stream's buffer, large ones straight to the
// host file after what the buffer holds: on a host file, on a stream with
// no host file behind it and on a full device, the bytes arrive in the
// order they were written, or the failure is known.
TEST(OutputFile, LargePiecesKeepTheirPlaceAmongSmallOnes) {
  const std::string large(platform::OutputFile::kDirectWriteBytes, 'L');
  const std::string pieces[] = {"head ", large, " middle ", large + large, " tail"};
  std::string expected;
  for (const std::string& piece : pieces) expected += piece;
  // A host file's stream gets a buffer of its own, as the program gives it.
  auto write_all = [&](std::FILE* stream, bool host_file = true) {
    platform::OutputFile out(stream, platform::Translation::Binary);
    if (host_file) out.buffer_writes(64 * 1024);
    for (const std::string& piece : pieces) out.write(piece);
    out.close();
    return out.failed();
  };

  char path[] = "/tmp/quorlin-output-XXXXXX";
  int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(write_all(::fdopen(fd, "w")));
  InputFile written(::open(path, O_RDONLY), LineEnds::Raw);
  EXPECT_EQ(read_all(written), expected) << "a host file";
  ::unlink(path);

  char* data = nullptr;
  size_t size = 0;
  EXPECT_FALSE(write_all(open_memstream(&data, &size), false));
  EXPECT_EQ(std::string(data, size), expected) << "a stream of the program's own";
  std::free(data);

  EXPECT_TRUE(write_all(std::fopen("/dev/full", "w"))) << "a full device";
}

TEST(OutputFile, TextTranslationWritesCrBeforeEveryLf) {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&data, &size);
  {
    platform::OutputFile out(stream, platform::Translation::Text);
    out.write("a\nb");
    out.put('\n');
  }
  EXPECT_EQ(std::string(data, size), "a\r\nb\r\n");
  std::free(data);
}
