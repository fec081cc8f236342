// The scanner's reader over a source file, and the fast path of the scan:
// the file's bytes in a buffer of its own, the classes of those bytes, and
// the bulk steps that pass over whole runs of them at once (bit masks of
// the classes of a 64-byte block, the search for the next of two given
// bytes, the copy of a short word with zeros after it). Each bulk step has
// a plain path and, where the target has SSE2, one that looks at 16 bytes
// per step, and the masks ones that look at 32 where the processor has
// AVX2 and at 64 where it has AVX-512; all give the same result for every
// input.
//
// The buffer starts on a block boundary and is followed by a block of
// zeros, so every kBlockSize-aligned block that holds a buffered byte can
// be read, and the byte after the buffered ones too.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define QUORLIN_SSE2_BULK 1
#endif

// What the character reader and the word reader make of a byte. The order
// matters: Other is skipped before a word, the classes from Digit to Letter
// are identifier characters, Underscore and Letter start a word.
enum class CharClass : uint8_t {
  Other,
  Digit,  // starts a number
  Underscore,
  Letter,
  LineFeed,
  DoubleQuote,
  SingleQuote,
  Hash,
  Slash,
  OpenBrace,
  CloseBrace,
};

constexpr std::array<CharClass, 256> make_char_classes() {
  std::array<CharClass, 256> classes{};
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = CharClass::Letter;
  for (int c = 'a'; c <= 'z'; ++c) classes[c] = CharClass::Letter;
  for (int c = '0'; c <= '9'; ++c) classes[c] = CharClass::Digit;
  classes['_'] = CharClass::Underscore;
  classes['\n'] = CharClass::LineFeed;
  classes['"'] = CharClass::DoubleQuote;
  classes['\''] = CharClass::SingleQuote;
  classes['#'] = CharClass::Hash;
  classes['/'] = CharClass::Slash;
  classes['{'] = CharClass::OpenBrace;
  classes['}'] = CharClass::CloseBrace;
  return classes;
}
inline constexpr std::array<CharClass, 256> kCharClasses = make_char_classes();

inline CharClass class_of(char c) { return kCharClasses[static_cast<uint8_t>(c)]; }
inline bool is_identifier_class(CharClass k) { return k >= CharClass::Digit && k <= CharClass::Letter; }
inline bool is_word_start_class(CharClass k) { return k == CharClass::Underscore || k == CharClass::Letter; }
// Bytes the word reader passes over before a word without looking further.
inline bool is_skipped_class(CharClass k) { return k == CharClass::Other; }

// Bit i of each mask describes byte i of a block of kBlockSize bytes.
constexpr size_t kBlockSize = 64;

struct BlockMasks {
  // Bytes that end the skip before a word (line feeds apart): a letter,
  // "_", a quotation mark, "#", a brace, a digit where a letter, "_" or "."
  // follows it (a number with more than digits) and "/" where "*" or "/"
  // follows it (else they are passed over like any other byte), or where the
  // next byte lies in the next block.
  uint64_t word_starts = 0;
  uint64_t identifier_chars = 0;
  uint64_t line_feeds = 0;
  uint64_t digits_and_slashes = 0;  // every digit and "/"
  // Where the name the reader marks may start: its first byte, followed by
  // its second or by a byte that may hide what lies between (a brace, a
  // quotation mark, "#", a comment's "/", a line feed), or by the next
  // block. None when no name is marked.
  uint64_t name_starts = 0;
};

// The bulk masks' last step, from the block's digits, dots, "/" and "*":
// a digit before a letter, "_" or "." starts a number to skip, a "/" before
// "*" or "/" a comment; others are passed over. Bit 63's next byte lies in
// the next block.
inline void add_digit_and_slash_stops(BlockMasks& m, uint64_t digits, uint64_t dots, uint64_t slashes, uint64_t stars) {
  const uint64_t last = uint64_t{1} << 63;
  const uint64_t word_chars_and_dots = (m.identifier_chars & ~digits) | dots;
  m.word_starts |= (digits & ((word_chars_and_dots >> 1) | last)) | (slashes & (((stars | slashes) >> 1) | last));
  m.digits_and_slashes = digits | slashes;
}

// The plain steps, one byte at a time.
namespace plain_bulk {

// The masks of the kBlockSize bytes from block on.
inline BlockMasks block_masks(const char* block) {
  BlockMasks m;
  for (size_t i = 0; i < kBlockSize; ++i) {
    CharClass k = class_of(block[i]);
    uint64_t bit = uint64_t{1} << i;
    bool stops = !is_skipped_class(k) && k != CharClass::LineFeed;
    if (k == CharClass::Digit || k == CharClass::Slash) {
      m.digits_and_slashes |= bit;
      bool last = i + 1 == kBlockSize;
      char next = last ? '\0' : block[i + 1];
      stops = last ||
              (k == CharClass::Digit ? is_word_start_class(class_of(next)) || next == '.' : next == '*' || next == '/');
    }
    if (stops) m.word_starts |= bit;
    if (is_identifier_class(k)) m.identifier_chars |= bit;
    if (k == CharClass::LineFeed) m.line_feeds |= bit;
  }
  return m;
}

// The bytes of the block that are c.
inline uint64_t bytes_equal(const char* block, char c) {
  uint64_t m = 0;
  for (size_t i = 0; i < kBlockSize; ++i)
    if (block[i] == c) m |= uint64_t{1} << i;
  return m;
}

// The first byte of [p, end) that is a or b, or end.
inline const char* find_either(const char* p, const char* end, char a, char b) {
  while (p < end && *p != a && *p != b) ++p;
  return p;
}

// The first n bytes (n <= 16) of the 16 from `from` on, zeros after them.
inline void copy_padded(char* to, const char* from, size_t n) {
  for (size_t i = 0; i < 16; ++i) to[i] = i < n ? from[i] : '\0';
}

}  // namespace plain_bulk

#if QUORLIN_SSE2_BULK
// The same steps 16 bytes at a time: each block of 16 gives a bit mask of
// the bytes looked for. find_either takes the plain path for the last part
// of the span shorter than 16 bytes, so it reads no byte past end;
// block_masks and copy_padded read their 64 and 16 bytes whole.
namespace sse2_bulk {

inline __m128i bytes_equal(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }

// Bytes lo <= v < lo + count (unsigned): moving lo to -128 makes one signed
// comparison test the whole range.
inline __m128i bytes_in_range(__m128i v, char lo, int count) {
  __m128i moved = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - static_cast<uint8_t>(lo))));
  return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + count)));
}

// Setting bit 5 turns A-Z into a-z and leaves no other byte in a-z.
inline __m128i letters(__m128i v) { return bytes_in_range(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 26); }

// Letters and "_".
inline __m128i word_chars(__m128i v) { return _mm_or_si128(letters(v), bytes_equal(v, '_')); }

// The bytes that end the skip before a word whatever follows them.
inline __m128i sure_word_starts(__m128i v) {
  __m128i m = _mm_or_si128(word_chars(v), bytes_equal(v, '#'));
  m = _mm_or_si128(m, _mm_or_si128(bytes_equal(v, '"'), bytes_equal(v, '\'')));
  return _mm_or_si128(m, _mm_or_si128(bytes_equal(v, '{'), bytes_equal(v, '}')));
}

inline __m128i load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline uint64_t bits(__m128i m) { return static_cast<uint16_t>(_mm_movemask_epi8(m)); }

inline BlockMasks block_masks(const char* block) {
  BlockMasks m;
  uint64_t digits = 0, dots = 0, slashes = 0, stars = 0;
  for (size_t i = 0; i < kBlockSize; i += 16) {
    __m128i v = load(block + i);
    __m128i digit = bytes_in_range(v, '0', 10);
    m.word_starts |= bits(sure_word_starts(v)) << i;
    m.identifier_chars |= bits(_mm_or_si128(word_chars(v), digit)) << i;
    m.line_feeds |= bits(bytes_equal(v, '\n')) << i;
    digits |= bits(digit) << i;
    dots |= bits(bytes_equal(v, '.')) << i;
    slashes |= bits(bytes_equal(v, '/')) << i;
    stars |= bits(bytes_equal(v, '*')) << i;
  }
  add_digit_and_slash_stops(m, digits, dots, slashes, stars);
  return m;
}

inline uint64_t bytes_equal(const char* block, char c) {
  uint64_t m = 0;
  for (size_t i = 0; i < kBlockSize; i += 16) m |= bits(bytes_equal(load(block + i), c)) << i;
  return m;
}

inline void copy_padded(char* to, const char* from, size_t n) {
  const __m128i places = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  __m128i kept = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(n)), places);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_and_si128(load(from), kept));
}

inline const char* find_either(const char* p, const char* end, char a, char b) {
  for (; end - p >= 16; p += 16) {
    __m128i v = load(p);
    if (uint64_t found = bits(_mm_or_si128(bytes_equal(v, a), bytes_equal(v, b)))) return p + std::countr_zero(found);
  }
  return plain_bulk::find_either(p, end, a, b);
}

}  // namespace sse2_bulk
namespace bulk = sse2_bulk;

// Where the processor has AVX2 (available()), the block masks and the
// masks of one byte value 32 bytes at a time; block_masks_of_run gives the
// masks of count blocks from first on, into out.
namespace avx2_bulk {
bool available();
BlockMasks block_masks(const char* block);
void block_masks_of_run(const char* first, size_t count, BlockMasks* out);
uint64_t bytes_equal(const char* block, char c);
}  // namespace avx2_bulk

// Where the processor has AVX-512 with its byte operations, the same 64
// bytes at a time.
namespace avx512_bulk {
bool available();
BlockMasks block_masks(const char* block);
void block_masks_of_run(const char* first, size_t count, BlockMasks* out);
uint64_t bytes_equal(const char* block, char c);
}  // namespace avx512_bulk
#else
namespace bulk = plain_bulk;
#endif

// The mask steps of the processor at hand, chosen when a reader is made:
// the masks of count blocks from first on, and the mask of one byte value.
struct MaskSteps {
  void (*block_masks_of_run)(const char* first, size_t count, BlockMasks* out);
  uint64_t (*bytes_equal)(const char* block, char c);
};

// Blocks whose masks a reader makes at once: one call, whose constants
// stay in registers over the run, for the blocks a scan mostly reads next.
constexpr size_t kMaskRun = 4;

class ScanReader {
 public:
  ScanReader();

  // A single-name search's name (empty: none), for BlockMasks::name_starts.
  void mark_name_starts(std::string_view name);
  std::string_view marked_name() const { return marked_; }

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

  // The kBlockSize-aligned block of the buffer that holds p (a buffered
  // byte or the one after them), and the masks of such a block. Most words
  // lie in the block of the word before, so the masks are made about once
  // per block, those of kMaskRun blocks together; they are kept while the
  // buffered bytes stay where they are.
  static const char* block_of(const char* p) { return p - reinterpret_cast<uintptr_t>(p) % kBlockSize; }
  const BlockMasks& masks_of(const char* block) {
    size_t i = (reinterpret_cast<uintptr_t>(block) - reinterpret_cast<uintptr_t>(masks_first_)) / kBlockSize;
    if (i >= masks_count_) {
      make_masks_from(block);
      i = 0;
    }
    return masks_[i];
  }

 private:
  void make_masks_from(const char* block);
  int refill_and_read();
  uint64_t name_starts_in(const char* block, const BlockMasks& masks) const;
  // After every change to the buffer: zeros the block after the buffered
  // bytes and drops the masks made of the bytes before.
  void bytes_changed();

  platform::InputFile* file_ = nullptr;
  std::unique_ptr<char[]> storage_;  // the buffer and its alignment and padding
  char* buffer_;                     // [0, end_) valid
  size_t pos_ = 0;                   // next byte to read
  size_t end_ = 0;
  int64_t buffer_start_ = 0;  // stream position of buffer_[0]
  // masks_ describes masks_count_ blocks from masks_first_ on.
  const char* masks_first_ = nullptr;
  size_t masks_count_ = 0;
  std::array<BlockMasks, kMaskRun> masks_;
  bool returned_eof_ = false;
  std::string marked_;
  MaskSteps steps_;
};
