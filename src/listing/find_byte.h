// The byte search of the listing's line reading and writing.
#pragma once

#include <cstddef>
#include <cstring>

// The first byte of [p, end) that is c, or end.
inline const char* find_byte(const char* p, const char* end, char c) {
  const void* found = std::memchr(p, c, static_cast<size_t>(end - p));
  return found ? static_cast<const char*>(found) : end;
}
