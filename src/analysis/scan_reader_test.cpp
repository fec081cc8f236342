#include "analysis/scan_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using platform::InputFile;
using platform::LineEnds;

namespace {

// Bytes of n lines "line N" ended by a bare LF.
std::string numbered_lines(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "line " + std::to_string(i) + "\n";
  return out;
}

struct alignas(16) Block {
  char bytes[kBlockSize];
};

const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// What the word reader's skip stops at (a digit only before a letter, "_" or
// ".", "/" only before "*" or "/"), and what the character reader returns
// untouched.
const std::string kWordStarts = kLetters + "_0123456789\"'#/{}";

bool is_letter_or_underscore(char c) { return c == '_' || kLetters.find(c) != std::string::npos; }

bool is_identifier_byte(char c) { return (c >= '0' && c <= '9') || c == '_' || kLetters.find(c) != std::string::npos; }

}  // namespace

// Readers that load whole blocks may read the aligned blocks around the
// buffered bytes (the address sanitizer checks that they lie in the
// buffer); the block after them reads as zeros.
TEST(ScanReader, BufferedBytesLieInWholeBlocksFollowedByZeros) {
  const size_t block = kBlockSize;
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

// The masks a reader gives for a block are those of the bytes it holds
// now: over reads within the buffer, after every refill (which moves the
// bytes) and after every restart (which reads another file into the same
// buffer).
TEST(ScanReader, MasksDescribeTheBytesNowBuffered) {
  ScanReader in;
  for (char letter : {'x', '7'}) {
    std::string bytes;
    for (size_t i = 0; bytes.size() < 3 * InputFile::kBufferSize; ++i) bytes += i % 5 == 0 ? ' ' : letter;
    InputFile file(bytes, LineEnds::BareLfAsCrLf);
    in.restart(&file);
    for (int refill = 0; refill < 3; ++refill) {
      in.read_byte();
      for (int step = 0; step < 2; ++step) {
        const char* block = ScanReader::block_of(in.buffered().data());
        BlockMasks made = plain_bulk::block_masks(block);
        const BlockMasks& got = in.masks_of(block);
        ASSERT_EQ(got.identifier_chars, made.identifier_chars) << letter << " " << refill << " " << step;
        ASSERT_EQ(got.word_starts, made.word_starts) << letter << " " << refill << " " << step;
        in.skip_buffered(1);
      }
      in.skip_buffered(in.buffered().size() - 1);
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

// Every byte value at every place of a block of blanks, letters, line
// feeds, and of the bytes that make digits and "/" stops: the masks of
// every path have exactly the bits of the byte's classes, and each path's
// mask of one byte value the bits of that value.
TEST(BlockMasks, EveryByteAtEveryPlace) {
  for (char filler : {' ', 'a', '\n', 'x', 'X', '*', '0', '/', '7', '.', '_'}) {
    for (size_t at = 0; at < kBlockSize; ++at) {
      for (int b = 0; b < 256; ++b) {
        Block block;
        std::fill_n(block.bytes, kBlockSize, filler);
        block.bytes[at] = static_cast<char>(b);
        BlockMasks expected;
        for (size_t i = 0; i < kBlockSize; ++i) {
          char c = block.bytes[i];
          uint64_t bit = uint64_t{1} << i;
          bool at_end = i + 1 == kBlockSize;
          char next = at_end ? '\0' : block.bytes[i + 1];
          bool starts = kWordStarts.find(c) != std::string::npos;
          if (c >= '0' && c <= '9') starts = at_end || is_letter_or_underscore(next) || next == '.';
          if (c == '/') starts = at_end || next == '*' || next == '/';
          if (starts) expected.word_starts |= bit;
          if ((c >= '0' && c <= '9') || c == '/') expected.digits_and_slashes |= bit;
          if (is_identifier_byte(c)) expected.identifier_chars |= bit;
          if (c == '\n') expected.line_feeds |= bit;
        }
        std::vector<BlockMasks> paths = {plain_bulk::block_masks(block.bytes), bulk::block_masks(block.bytes)};
#if QUORLIN_SSE2_BULK
        if (avx2_bulk::available()) paths.push_back(avx2_bulk::block_masks(block.bytes));
        if (avx512_bulk::available()) paths.push_back(avx512_bulk::block_masks(block.bytes));
#endif
        for (const BlockMasks& got : paths) {
          ASSERT_EQ(got.word_starts, expected.word_starts) << "byte " << b << " at " << at;
          ASSERT_EQ(got.identifier_chars, expected.identifier_chars) << "byte " << b << " at " << at;
          ASSERT_EQ(got.line_feeds, expected.line_feeds) << "byte " << b << " at " << at;
          ASSERT_EQ(got.digits_and_slashes, expected.digits_and_slashes) << "byte " << b << " at " << at;
        }
        uint64_t equal_bytes = 0;
        for (size_t i = 0; i < kBlockSize; ++i)
          if (block.bytes[i] == static_cast<char>(b)) equal_bytes |= uint64_t{1} << i;
        ASSERT_EQ(plain_bulk::bytes_equal(block.bytes, static_cast<char>(b)), equal_bytes) << b << " at " << at;
        ASSERT_EQ(bulk::bytes_equal(block.bytes, static_cast<char>(b)), equal_bytes) << b << " at " << at;
#if QUORLIN_SSE2_BULK
        if (avx2_bulk::available()) {
          ASSERT_EQ(avx2_bulk::bytes_equal(block.bytes, static_cast<char>(b)), equal_bytes) << b << " at " << at;
        }
        if (avx512_bulk::available()) {
          ASSERT_EQ(avx512_bulk::bytes_equal(block.bytes, static_cast<char>(b)), equal_bytes) << b << " at " << at;
        }
#endif
      }
    }
  }
}

// A run of blocks gets from each processor's path the masks each of its
// blocks gets alone, the bytes that decide about a digit or "/" at a
// block's end included.
TEST(BlockMasks, RunOfBlocksAsEachAlone) {
#if QUORLIN_SSE2_BULK
  std::mt19937 random(11);
  const std::string alphabet = kWordStarts + " \t\r\n*_19;(),.\x80\xff";
  alignas(kBlockSize) char bytes[kMaskRun * kBlockSize];
  for (int round = 0; round < 200; ++round) {
    for (char& c : bytes) c = alphabet[random() % alphabet.size()];
    using Run = void (*)(const char*, size_t, BlockMasks*);
    std::vector<Run> runs;
    if (avx2_bulk::available()) runs.push_back(avx2_bulk::block_masks_of_run);
    if (avx512_bulk::available()) runs.push_back(avx512_bulk::block_masks_of_run);
    for (Run run : runs) {
      std::array<BlockMasks, kMaskRun> got;
      run(bytes, kMaskRun, got.data());
      for (size_t i = 0; i < kMaskRun; ++i) {
        BlockMasks alone = plain_bulk::block_masks(bytes + i * kBlockSize);
        ASSERT_EQ(got[i].word_starts, alone.word_starts) << round << " block " << i;
        ASSERT_EQ(got[i].identifier_chars, alone.identifier_chars) << round << " block " << i;
        ASSERT_EQ(got[i].line_feeds, alone.line_feeds) << round << " block " << i;
        ASSERT_EQ(got[i].digits_and_slashes, alone.digits_and_slashes) << round << " block " << i;
      }
    }
  }
#endif
}

// Both paths stop exactly at the first "/" or line feed of spans up to
// three blocks of 16 long, and read nothing past the end of the span.
TEST(FindEither, EveryByteAtEveryPlace) {
  for (size_t length = 0; length <= 48; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (int b = 0; b < 256; ++b) {
        // Each span on its own heap block, so a read past its end is caught
        // by the address sanitizer.
        auto span = std::make_unique<char[]>(length);
        std::fill_n(span.get(), length, '*');
        span[at] = static_cast<char>(b);
        const char* end = span.get() + length;
        const char* expected = b == '/' || b == '\n' ? span.get() + at : end;
        ASSERT_EQ(plain_bulk::find_either(span.get(), end, '/', '\n'), expected) << b << " at " << at;
        ASSERT_EQ(bulk::find_either(span.get(), end, '/', '\n'), expected) << b << " at " << at;
      }
    }
  }
}

TEST(FindEither, BothPathsAgreeOnRandomText) {
  std::mt19937 random(7);
  const std::string alphabet = kWordStarts + " \t\r\n*_19;(),.\x80\xff";
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 70, '*');
    for (char& c : text)
      if (random() % 8 == 0) c = alphabet[random() % alphabet.size()];
    for (size_t from = 0; from <= text.size(); ++from) {
      const char* p = text.data() + from;
      const char* end = text.data() + text.size();
      ASSERT_EQ(bulk::find_either(p, end, '"', '\\'), plain_bulk::find_either(p, end, '"', '\\'))
          << "\"" << text << "\" from " << from;
    }
  }
}

TEST(CopyPadded, KeepsTheFirstBytesAndZerosTheRest) {
  std::mt19937 random(3);
  for (size_t n = 0; n <= 16; ++n) {
    char from[16];
    for (char& c : from) c = static_cast<char>(1 + random() % 255);
    std::string expected = std::string(from, n) + std::string(16 - n, '\0');
    char plain[16], used[16];
    plain_bulk::copy_padded(plain, from, n);
    bulk::copy_padded(used, from, n);
    EXPECT_EQ(std::string(plain, 16), expected) << n;
    EXPECT_EQ(std::string(used, 16), expected) << n;
  }
}

TEST(CharClasses, IdentifierAndSkippedBytes) {
  for (int c = 0; c < 256; ++c) {
    char b = static_cast<char>(c);
    EXPECT_EQ(class_of(b) == CharClass::Letter, kLetters.find(b) != std::string::npos) << c;
    EXPECT_EQ(is_word_start_class(class_of(b)), is_letter_or_underscore(b)) << c;
    EXPECT_EQ(is_identifier_class(class_of(b)), is_identifier_byte(b)) << c;
    EXPECT_EQ(is_skipped_class(class_of(b)), kWordStarts.find(b) == std::string::npos && b != '\n') << c;
  }
}
