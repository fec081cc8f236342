#include "platform/line_end_translation.h"

#include <bit>
#include <cstdint>

#include "platform/processor.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace platform {

namespace {

// Where the CRs and the LFs of 32 bytes lie, one bit each.
struct LineEndBits {
  uint64_t crs;
  uint64_t lfs;
};

// A bare LF gets the CR before it. The bytes go over in blocks of 32 at
// fixed steps. Until a bare LF is met a block without one is stored as it
// is; after that there is no branch for the common block with at most two
// bare LFs (most lines are longer than 16 bytes): the block is stored whole,
// a CR written where the first LF stood and the block from that LF on
// stored again one byte further, then the same for the second LF two bytes
// further. Bytes written past the output's end are overwritten by the next
// block. A block with more bare LFs inserts them one by one. Stops with
// fewer than 64 bytes left: a block is read again from its LF on, so 32
// bytes past it are read too.
//
// kBitsOf finds the line ends of 32 bytes; kCopy32 copies the 32 bytes from
// a place to another, reading them all before it writes one.
template <LineEndBits (*kBitsOf)(const char*), void (*kCopy32)(char*, const char*)>
[[gnu::always_inline]] inline void translate_blocks(const char*& raw_at, const char* end, char*& out_at,
                                                    LineEndState& state) {
  // Kept in locals: a store through a char pointer may change any memory.
  const char* raw = raw_at;
  char* o = out_at;
  bool cr_before = state.cr_before;
  bool bare_lf_met = state.bare_lf_met;
  while (end - raw >= 64) {
    LineEndBits bits = kBitsOf(raw);
    uint64_t bare = bits.lfs & ~((bits.crs << 1) | (cr_before ? 1u : 0u));
    cr_before = (bits.crs >> 31) & 1;
    // A CR LF file takes this branch for every block, an LF file never once
    // its first bare LF is met.
    if (!bare_lf_met && bare == 0) {
      kCopy32(o, raw);
      o += 32;
      raw += 32;
      continue;
    }
    bare_lf_met = true;
    uint64_t later = bare & (bare - 1);
    if ((later & (later - 1)) == 0) {
      int first = std::countr_zero(bare | (uint64_t{1} << 32));  // 32: none
      int second = std::countr_zero(later | (uint64_t{1} << 32));
      kCopy32(o, raw);
      o[first] = '\r';
      kCopy32(o + first + 1, raw + first);
      o[second + 1] = '\r';
      kCopy32(o + second + 2, raw + second);
      o += 32 + (bare != 0) + (later != 0);
      raw += 32;
      continue;
    }
    const char* piece = raw;
    for (; bare != 0; bare &= bare - 1) {
      const char* lf = raw + std::countr_zero(bare);
      kCopy32(o, piece);
      o += lf - piece;
      *o++ = '\r';
      piece = lf;
    }
    raw += 32;
    kCopy32(o, piece);
    o += raw - piece;
  }
  raw_at = raw;
  out_at = o;
  state.cr_before = cr_before;
  state.bare_lf_met = bare_lf_met;
}

// The rest one byte at a time.
size_t translate_bytes(const char* raw, const char* end, char* o, char* out, LineEndState& state) {
  bool cr_before = state.cr_before;
  for (; raw < end; ++raw) {
    if (*raw == '\n' && !cr_before) *o++ = '\r';
    *o++ = *raw;
    cr_before = *raw == '\r';
  }
  state.cr_before = cr_before;
  return static_cast<size_t>(o - out);
}

#if defined(__SSE2__)
uint64_t sse2_bytes_equal(__m128i v, char c) {
  return static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
}

void sse2_copy_32(char* to, const char* from) {
  __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), low);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), high);
}

LineEndBits sse2_bits_of(const char* block) {
  __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
  __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16));
  return {sse2_bytes_equal(low, '\r') | (sse2_bytes_equal(high, '\r') << 16),
          sse2_bytes_equal(low, '\n') | (sse2_bytes_equal(high, '\n') << 16)};
}

[[gnu::target("avx2")]] uint64_t avx2_bytes_equal(__m256i v, char c) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(c))));
}

[[gnu::target("avx2")]] void avx2_copy_32(char* to, const char* from) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
}

[[gnu::target("avx2")]] LineEndBits avx2_bits_of(const char* block) {
  __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
  return {avx2_bytes_equal(v, '\r'), avx2_bytes_equal(v, '\n')};
}

[[gnu::target("avx2")]] void translate_blocks_avx2(const char*& raw, const char* end, char*& o, LineEndState& state) {
  translate_blocks<avx2_bits_of, avx2_copy_32>(raw, end, o, state);
}
#endif

}  // namespace

bool can_take(TranslationSteps steps) {
#if defined(__SSE2__)
  if (steps == TranslationSteps::Avx2) return processor_has_avx2();
  return true;
#else
  return steps == TranslationSteps::Bytes;
#endif
}

size_t translate_bare_lfs(const char* raw, size_t n, char* out, LineEndState& state, TranslationSteps steps) {
  const char* end = raw + n;
  char* o = out;
#if defined(__SSE2__)
  if (steps == TranslationSteps::Avx2)
    translate_blocks_avx2(raw, end, o, state);
  else if (steps == TranslationSteps::Sse2)
    translate_blocks<sse2_bits_of, sse2_copy_32>(raw, end, o, state);
#endif
  return translate_bytes(raw, end, o, out, state);
}

size_t translate_bare_lfs(const char* raw, size_t n, char* out, LineEndState& state) {
  static const TranslationSteps kFastest = can_take(TranslationSteps::Avx2)   ? TranslationSteps::Avx2
                                           : can_take(TranslationSteps::Sse2) ? TranslationSteps::Sse2
                                                                              : TranslationSteps::Bytes;
  return translate_bare_lfs(raw, n, out, state, kFastest);
}

}  // namespace platform
