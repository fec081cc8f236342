// The scanner's character classes, and the bulk steps that let it pass over
// whole runs of bytes at once: bit masks of the classes of a 64-byte block,
// the search for the next of two given bytes, and the copy of a short word
// padded with zeros. Each has a plain path and,
// where the target has SSE2, one that looks at 16 bytes per step; both give
// the same result for every input.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "analysis/scan_window.h"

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

// The plain steps, one byte at a time.
namespace plain_bulk {

// The masks of the kMaskBlock bytes from block on.
inline BlockMasks block_masks(const char* block) {
  BlockMasks m;
  for (size_t i = 0; i < kMaskBlock; ++i) {
    CharClass k = class_of(block[i]);
    uint64_t bit = uint64_t{1} << i;
    bool stops = !is_skipped_class(k) && k != CharClass::LineFeed;
    if (k == CharClass::Digit || k == CharClass::Slash) {
      m.digits_and_slashes |= bit;
      bool last = i + 1 == kMaskBlock;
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
  for (size_t i = 0; i < kMaskBlock; i += 16) {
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
  // A digit before a letter, "_" or "." starts a number to skip; one before
  // anything else is passed over. Bit 63's next byte lies in the next block.
  const uint64_t last = uint64_t{1} << 63;
  const uint64_t word_chars_and_dots = (m.identifier_chars & ~digits) | dots;
  m.word_starts |= (digits & ((word_chars_and_dots >> 1) | last)) | (slashes & (((stars | slashes) >> 1) | last));
  m.digits_and_slashes = digits | slashes;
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
#else
namespace bulk = plain_bulk;
#endif
