// The key of a short word (at most 16 characters): its first 8 bytes and
// the next 8 as two numbers, in the order the bytes lie in memory, zeros
// after the word. With it the reserved-word test, the table's hashes and
// its name comparison take a short word whole, with no loop over its
// characters. The scanner makes the key of the words it takes straight
// from its read buffer (all but the longest and the broken ones).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr size_t kWordKeyBytes = 16;

struct alignas(16) WordKey {
  uint64_t low = 0, high = 0;
  bool operator==(const WordKey&) const = default;
};

// The key of word, of at most kWordKeyBytes characters; also at compile time.
constexpr WordKey key_of(std::string_view word) {
  WordKey key;
  for (size_t i = 0; i < word.size(); ++i)
    (i < 8 ? key.low : key.high) |= uint64_t{static_cast<uint8_t>(word[i])} << (8 * (i % 8));
  return key;
}
