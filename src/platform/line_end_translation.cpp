#include "platform/line_end_translation.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

// A bare LF gets the CR before it. With SSE2 the bytes go over in blocks of
// 32 at fixed steps. Until a bare LF is met a block without one is stored as
// it is; after that there is no branch for the common block with at most two
// bare LFs (most lines are longer than 16 bytes): the block is stored whole,
// a CR written where the first LF stood and the block from that LF on
// stored again one byte further, then the same for the second LF two bytes
// further. Bytes written past the output's end are overwritten by the next
// block. A block with more bare LFs inserts them one by one; the last bytes,
// and every byte where SSE2 is missing, go one at a time.
size_t translate_bare_lfs(const char* raw, size_t n, char* out, LineEndState& state) {
  const char* end = raw + n;
  char* o = out;
  bool cr_before = state.cr_before;
#if defined(__SSE2__)
  bool bare_lf_met = state.bare_lf_met;
  auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  auto store = [](char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
  auto bytes_equal = [](__m128i v, char c) {
    return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c)))));
  };
  // The 32 bytes from `from` on, read before any is written.
  auto copy_32 = [&](char* to, const char* from) {
    __m128i low = load(from), high = load(from + 16);
    store(to, low);
    store(to + 16, high);
  };
  // A block is read again from its LF on, so 32 bytes past it are read too.
  while (end - raw >= 64) {
    __m128i low = load(raw), high = load(raw + 16);
    uint64_t crs = bytes_equal(low, '\r') | (bytes_equal(high, '\r') << 16);
    uint64_t lfs = bytes_equal(low, '\n') | (bytes_equal(high, '\n') << 16);
    uint64_t bare = lfs & ~((crs << 1) | (cr_before ? 1u : 0u));
    cr_before = (crs >> 31) & 1;
    // A CR LF file takes this branch for every block, an LF file never once
    // its first bare LF is met.
    if (!bare_lf_met && bare == 0) {
      store(o, low);
      store(o + 16, high);
      o += 32;
      raw += 32;
      continue;
    }
    bare_lf_met = true;
    uint64_t later = bare & (bare - 1);
    if ((later & (later - 1)) == 0) {
      int first = std::countr_zero(bare | (uint64_t{1} << 32));  // 32: none
      int second = std::countr_zero(later | (uint64_t{1} << 32));
      store(o, low);
      store(o + 16, high);
      o[first] = '\r';
      copy_32(o + first + 1, raw + first);
      o[second + 1] = '\r';
      copy_32(o + second + 2, raw + second);
      o += 32 + (bare != 0) + (later != 0);
      raw += 32;
      continue;
    }
    const char* piece = raw;
    for (; bare != 0; bare &= bare - 1) {
      const char* lf = raw + std::countr_zero(bare);
      copy_32(o, piece);
      o += lf - piece;
      *o++ = '\r';
      piece = lf;
    }
    raw += 32;
    copy_32(o, piece);
    o += raw - piece;
  }
  state.bare_lf_met = bare_lf_met;
#endif
  for (; raw < end; ++raw) {
    if (*raw == '\n' && !cr_before) *o++ = '\r';
    *o++ = *raw;
    cr_before = *raw == '\r';
  }
  state.cr_before = cr_before;
  return static_cast<size_t>(o - out);
}

}  // namespace platform
