// Generated C sources for the differential tests of the scan and the
// listing: functions with conditions, loops, calls and declarations, string
// and character literals, block comments, directives and macros, the same
// bytes for the same seed on every host. The style adds the constructs of C
// as it is written today, each in one of two spellings that must give the
// same result, so that a test can compare the two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct GeneratedCStyle {
  // Line comments: none, written with "//", or the same comments as
  // single-line block comments.
  enum class LineComments { None, Slashes, AsBlock };
  // Strings broken over two lines by a backslash and a line feed: none,
  // broken, or the same strings with the break left out.
  enum class StringBreaks { None, Continued, Joined };
  LineComments line_comments = LineComments::None;
  StringBreaks string_breaks = StringBreaks::None;
  // Names that start with "_", numbers with letters in them (1UL, 1e-10,
  // 0x1p3), and the keywords C gained since 1989 (signed, inline,
  // _Static_assert ...).
  bool modern_words = false;
};

// A module of about `bytes` bytes, lines ended by a bare line feed. Without
// modern constructs it holds no "//" outside literals and single-line block
// comments and no line feed inside a literal.
std::string generated_c_source(uint64_t seed, size_t bytes, const GeneratedCStyle& style);
