#include "analysis/scan_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

using platform::InputFile;
using platform::LineEnds;

namespace {

// Bytes of n lines "line N" ended by a bare LF.
std::string numbered_lines(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "line " + std::to_string(i) + "\n";
  return out;
}

}  // namespace

// Readers that load whole blocks may read the aligned blocks around the
// buffered bytes (the address sanitizer checks that they lie in the
// buffer); the block after them reads as zeros.
TEST(ScanReader, BufferedBytesLieInWholeBlocksFollowedByZeros) {
  const size_t block = ScanReader::kBlockSize;
  for (size_t size : {size_t{0}, size_t{1}, size_t{63}, size_t{64}, InputFile::kBufferSize + 5}) {
    InputFile file(numbered_lines(static_cast<int>(size / 8 + 1)).substr(0, size), LineEnds::BareLfAsCrLf);
    ScanReader in;
    in.restart(&file);
    for (size_t step = 0; step < 3; ++step) {
      in.read_byte();
      std::string_view span = in.buffered();
      auto first = reinterpret_cast<uintptr_t>(span.data()) / block * block;
      auto last = (reinterpret_cast<uintptr_t>(span.data() + span.size()) + block - 1) / block * block;
      for (uintptr_t a = first; a < last; ++a) (void)*reinterpret_cast<const volatile char*>(a);
      for (size_t i = 0; i < block; ++i) ASSERT_EQ(span.data()[span.size() + i], 0) << size << " at " << i;
      in.skip_buffered(span.size() / 2);
    }
  }
}

// What a reader works out about buffer addresses holds while the
// generation stays: it stays over reads within the buffer and changes with
// every refill and every restart, never to a number the reader had before.
TEST(ScanReader, GenerationChangesWithTheBufferToNewNumbers) {
  std::set<uint64_t> seen;
  ScanReader in;
  for (int file = 0; file < 2; ++file) {
    InputFile bytes(std::string(3 * InputFile::kBufferSize, 'x'), LineEnds::BareLfAsCrLf);
    in.restart(&bytes);
    EXPECT_TRUE(seen.insert(in.generation()).second);
    for (int refill = 0; refill < 3; ++refill) {
      in.read_byte();
      uint64_t filled = in.generation();
      EXPECT_TRUE(seen.insert(filled).second) << file << " " << refill;
      in.unread_byte();
      in.skip_buffered(in.buffered().size() - 1);
      EXPECT_EQ(in.generation(), filled) << "reads within the buffer";
      in.read_byte();
    }
  }
}

// The reader's position is the file's stream position of its next byte,
// and the bytes are the file's, translated, across refills.
TEST(ScanReader, ReadsTheFilesBytesAndTellsTheirPositions) {
  std::string stored = numbered_lines(30000);
  InputFile file(stored, LineEnds::BareLfAsCrLf);
  ScanReader in;
  in.restart(&file);
  std::string got;
  for (int c = in.read_byte(); c != platform::kEndOfFile; c = in.read_byte()) {
    got += static_cast<char>(c);
    if (got.size() % 4099 == 0) {
      ASSERT_EQ(in.position(), static_cast<int64_t>(got.size()));
    }
  }
  std::string expected;
  for (char c : stored) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(in.position(), static_cast<int64_t>(expected.size()));
}
