// The bare-LF rule of sources and list files, read as on DOS: a line feed
// without a carriage return before it reads as CR LF.
#pragma once

#include <cstddef>

namespace platform {

// What the translation carries from one chunk of a stream to the next.
struct LineEndState {
  bool cr_before = false;    // the last byte translated was a CR
  bool bare_lf_met = false;  // chooses the translation's path, see translate_bare_lfs
};

// Writes the n raw bytes translated to out (room for 2 n bytes); out may
// be the same memory as raw when it starts at least n bytes before it.
// Returns the bytes written. Takes the fastest steps the processor has.
size_t translate_bare_lfs(const char* raw, size_t n, char* out, LineEndState& state);

// The steps the translation can take over the bytes: one at a time, or 32
// at a time with SSE2 or with AVX2. All give the same bytes.
enum class TranslationSteps { Bytes, Sse2, Avx2 };
// Whether this processor can take them.
[[nodiscard]] bool can_take(TranslationSteps steps);
// translate_bare_lfs with the given steps, which the processor must have.
size_t translate_bare_lfs(const char* raw, size_t n, char* out, LineEndState& state, TranslationSteps steps);

}  // namespace platform
