// What the scanner keeps of the read buffer from one word to the next: the
// bit masks of the byte classes of one 64-byte block. Most words lie in the
// block of the word before, so the masks are made about once per block
// instead of once per word; they are used again only while the reader's
// generation shows its buffer unchanged, and never for another file (the
// scanner starts each file with an empty window).
#pragma once

#include <cstddef>
#include <cstdint>

// Bit i of each mask describes byte i of a block of kMaskBlock bytes.
constexpr size_t kMaskBlock = 64;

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
};

struct ScanWindow {
  const char* block = nullptr;  // where the masks were made, in the buffer of
  uint64_t generation = 0;      // this generation of the reader
  BlockMasks masks;
};
