// The first 16 bytes of the word next_word delivered, zeros after the word.
// With them the reserved-word test and the table's hash take a short word
// whole, with no loop over its characters. next_word leaves them for the
// words it takes straight from its read buffer (all but the longest and the
// broken ones); classify_word uses them for that word only.
#pragma once

#include <array>
#include <cstddef>

constexpr size_t kPaddedWordBytes = 16;

struct PaddedWord {
  alignas(16) std::array<char, kPaddedWordBytes> bytes{};
  bool holds_word = false;  // bytes hold word_buffer as next_word left it
};
