/*
 * Classifies a source file's bytes, 64 at a time, into bit masks and keeps the buffer they are
 * made from filled. A reader picks its mask functions once, at construction; masks_of then calls
 * make_masks_from whenever the wanted block is outside the cached run. The cache and the zeros
 * behind the text depend on the buffered bytes, so restart and refill_and_read both end their
 * changes with bytes_changed. restart must supply a file before the first read_byte, because a
 * refill reads through file_.
 */
#include "analysis/scan_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/processor.h"

#if QUORLIN_SSE2_BULK
#include <immintrin.h>
#endif

namespace {
// The byte kept for unread_byte and a whole chunk of the file.
constexpr size_t kCapacity = 1 + platform::InputFile::kReadCapacity;
}  // namespace

#if QUORLIN_SSE2_BULK
// The SSE2 steps with vectors of 32 bytes.
namespace avx2_bulk {
namespace {

[[gnu::target("avx2")]] __m256i load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
// The cast to unsigned keeps byte 31's bit from being sign-extended into bits 32 to 63, which
// belong to the block's second half.
[[gnu::target("avx2")]] uint64_t bits(__m256i m) { return static_cast<uint32_t>(_mm256_movemask_epi8(m)); }
[[gnu::target("avx2")]] __m256i equal(__m256i v, char c) { return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c)); }

// AVX2 compares bytes only as signed. For '0' and 10, the addition takes '0' to -128 and '9' to
// -119, below the limit of -118; ':' lands on -118 and '/' wraps to 127, so both fail.
[[gnu::target("avx2")]] __m256i in_range(__m256i v, char lo, int count) {
  __m256i moved = _mm256_add_epi8(v, _mm256_set1_epi8(static_cast<char>(0x80 - static_cast<uint8_t>(lo))));
  return _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(-128 + count)), moved);
}

// "_" is compared in the unchanged bytes, since setting bit 5 would turn it into 0x7F.
[[gnu::target("avx2")]] __m256i word_chars(__m256i v) {
  __m256i letters = in_range(_mm256_or_si256(v, _mm256_set1_epi8(0x20)), 'a', 26);
  return _mm256_or_si256(letters, equal(v, '_'));
}

[[gnu::target("avx2"), gnu::always_inline]] inline BlockMasks masks_of_block(const char* block) {
  BlockMasks m;
  uint64_t digits = 0, dots = 0, slashes = 0, stars = 0;
  for (size_t i = 0; i < kBlockSize; i += 32) {
    __m256i v = load(block + i);
    __m256i digit = in_range(v, '0', 10);
    __m256i words = word_chars(v);
    __m256i sure_starts =
        _mm256_or_si256(_mm256_or_si256(words, equal(v, '#')), _mm256_or_si256(equal(v, '"'), equal(v, '\'')));
    sure_starts = _mm256_or_si256(sure_starts, _mm256_or_si256(equal(v, '{'), equal(v, '}')));
    m.word_starts |= bits(sure_starts) << i;
    m.identifier_chars |= bits(_mm256_or_si256(words, digit)) << i;
    m.line_feeds |= bits(equal(v, '\n')) << i;
    digits |= bits(digit) << i;
    dots |= bits(equal(v, '.')) << i;
    slashes |= bits(equal(v, '/')) << i;
    stars |= bits(equal(v, '*')) << i;
  }
  // Runs on the joined 64-bit masks, not per half, because the byte that decides about byte 31 is
  // in the second half.
  add_digit_and_slash_stops(m, digits, dots, slashes, stars);
  return m;
}

}  // namespace

// Must be true before anything else in this namespace is called; a processor without AVX2 faults
// on those instructions.
bool available() { return platform::processor_has_avx2(); }

[[gnu::target("avx2")]] BlockMasks block_masks(const char* block) { return masks_of_block(block); }

[[gnu::target("avx2")]] void block_masks_of_run(const char* first, size_t count, BlockMasks* out) {
  for (size_t i = 0; i < count; ++i) out[i] = masks_of_block(first + i * kBlockSize);
}

[[gnu::target("avx2")]] uint64_t bytes_equal(const char* block, char c) {
  return bits(equal(load(block), c)) | (bits(equal(load(block + 32), c)) << 32);
}

}  // namespace avx2_bulk

// The same with vectors of 64 bytes, a whole block, whose comparisons give
// the block's masks at once.
namespace avx512_bulk {
namespace {

[[gnu::target("avx512bw")]] uint64_t equal(__m512i v, char c) { return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(c)); }

// Bytes lo <= v < lo + count, compared unsigned after moving lo to 0.
[[gnu::target("avx512bw")]] uint64_t in_range(__m512i v, char lo, int count) {
  // The subtraction wraps, so bytes below lo become large: '/' minus '0' is 255, not below 10.
  return _mm512_cmplt_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8(lo)), _mm512_set1_epi8(static_cast<char>(count)));
}

[[gnu::target("avx512bw"), gnu::always_inline]] inline BlockMasks masks_of_block(const char* block) {
  BlockMasks m;
  __m512i v = _mm512_loadu_si512(block);
  uint64_t digits = in_range(v, '0', 10);
  uint64_t words = in_range(_mm512_or_si512(v, _mm512_set1_epi8(0x20)), 'a', 26) | equal(v, '_');
  m.word_starts = words | equal(v, '#') | equal(v, '"') | equal(v, '\'') | equal(v, '{') | equal(v, '}');
  m.identifier_chars = words | digits;
  m.line_feeds = equal(v, '\n');
  // Needs identifier_chars already set, as it derives the letters and "_" from it, and adds its
  // stops to word_starts.
  add_digit_and_slash_stops(m, digits, equal(v, '.'), equal(v, '/'), equal(v, '*'));
  return m;
}

}  // namespace

bool available() { return platform::processor_has_avx512bw(); }

[[gnu::target("avx512bw")]] BlockMasks block_masks(const char* block) { return masks_of_block(block); }

[[gnu::target("avx512bw")]] void block_masks_of_run(const char* first, size_t count, BlockMasks* out) {
  for (size_t i = 0; i < count; ++i) out[i] = masks_of_block(first + i * kBlockSize);
}

[[gnu::target("avx512bw")]] uint64_t bytes_equal(const char* block, char c) {
  return equal(_mm512_loadu_si512(block), c);
}

}  // namespace avx512_bulk
#endif

namespace {

// Tries the widest vectors first. The fallback has no run function of its own, so a lambda without
// captures loops over the single-block step.
MaskSteps mask_steps() {
#if QUORLIN_SSE2_BULK
  if (avx512_bulk::available()) return {avx512_bulk::block_masks_of_run, avx512_bulk::bytes_equal};
  if (avx2_bulk::available()) return {avx2_bulk::block_masks_of_run, avx2_bulk::bytes_equal};
#endif
  return {[](const char* first, size_t count, BlockMasks* out) {
            for (size_t i = 0; i < count; ++i) out[i] = bulk::block_masks(first + i * kBlockSize);
          },
          [](const char* block, char c) { return bulk::bytes_equal(block, c); }};
}

}  // namespace

// Room to move the start to a block boundary, and the block of zeros.
ScanReader::ScanReader()
    : storage_(std::make_unique_for_overwrite<char[]>(kCapacity + 2 * kBlockSize)), steps_(mask_steps()) {
  auto address = reinterpret_cast<uintptr_t>(storage_.get());
  // An address 16 past a boundary skips 48 bytes; the outer remainder makes an aligned one skip 0
  // instead of 64. At most 63 bytes go here, which leaves a full block for the zeros.
  buffer_ = storage_.get() + (kBlockSize - address % kBlockSize) % kBlockSize;
  bytes_changed();
}

// Cached masks carry name_starts for the previous name, so they are dropped.
void ScanReader::mark_name_starts(std::string_view name) {
  marked_ = name;
  masks_count_ = 0;
}

// The blocks from block on, up to the one that holds the byte after the
// buffered ones (the zeros after it can be read, what lies further may not).
void ScanReader::make_masks_from(const char* block) {
  // With 130 bytes buffered and block at the buffer's start, the last block begins at 128, giving
  // 128 / 64 + 1 = 3. A block beyond that last one would make the difference negative.
  const auto blocks = static_cast<size_t>(block_of(buffer_ + end_) - block) / kBlockSize + 1;
  masks_count_ = std::min(blocks, kMaskRun);
  steps_.block_masks_of_run(block, masks_count_, masks_.data());
  if (!marked_.empty())
    for (size_t i = 0; i < masks_count_; ++i) masks_[i].name_starts = name_starts_in(block + i * kBlockSize, masks_[i]);
  masks_first_ = block;
}

// Gives candidates only; the rest of the name is still to be compared. For "ab" in "xab", "a" sets
// bit 1 and "b" bit 2, which shifted down confirms bit 1. Removing identifier characters from
// word_starts leaves the quotation marks, "#", braces and "/" stops. Bit 63 is kept because its
// follower is out of sight. The name must not be empty.
uint64_t ScanReader::name_starts_in(const char* block, const BlockMasks& masks) const {
  uint64_t firsts = steps_.bytes_equal(block, marked_[0]);
  if (marked_.size() == 1) return firsts;
  uint64_t hiding = (masks.word_starts & ~masks.identifier_chars) | masks.line_feeds;
  uint64_t seconds = steps_.bytes_equal(block, marked_[1]) | hiding;
  return firsts & ((seconds >> 1) | (uint64_t{1} << 63));
}

void ScanReader::restart(platform::InputFile* file) {
  file_ = file;
  pos_ = end_ = 0;
  buffer_start_ = 0;
  returned_eof_ = false;
  bytes_changed();
}

// Without the zeros, bytes left from a longer earlier filling would be classified as text. end_
// must already have its new value.
void ScanReader::bytes_changed() {
  std::memset(buffer_ + end_, 0, kBlockSize);
  masks_count_ = 0;
}

// With pos_ and end_ at 100, byte 99 moves to the front, buffer_start_ grows by 99 and both
// indexes become 1, so position() still gives 100. Views taken from buffered() no longer match
// afterwards.
int ScanReader::refill_and_read() {
  // Keep the byte just read, for unread_byte.
  size_t keep_from = pos_ > 0 ? pos_ - 1 : 0;
  std::memmove(buffer_, buffer_ + keep_from, end_ - keep_from);
  buffer_start_ += static_cast<int64_t>(keep_from);
  pos_ -= keep_from;
  end_ -= keep_from;
  end_ += file_->read(buffer_ + end_, kCapacity - end_);
  bytes_changed();
  if (pos_ >= end_) {
    returned_eof_ = true;
    return platform::kEndOfFile;
  }
  return static_cast<uint8_t>(buffer_[pos_++]);
}

// An end of file consumed no byte, so the first call after it only clears the flag; a second one
// steps back over the last real byte.
void ScanReader::unread_byte() {
  if (returned_eof_) {
    returned_eof_ = false;
    return;
  }
  if (pos_ > 0) --pos_;
}
