#include "analysis/identifier_recognition.h"

#include <cstdint>
#include <cstring>

#include "analysis/identifier_table.h"
#include "analysis/padded_word.h"
#include "analysis/scanner.h"

namespace {

// The reserved words are 2 to 14 bytes long, so each is two 64-bit keys:
// its first 8 bytes and the next 8, zeros after the word (the padded form
// next_word leaves). A multiplier found at compile time sends the words to
// different slots of a small table (a perfect hash), so a lookup is one
// multiplication and one comparison, with no loop over the word or the
// table.
constexpr size_t kMinReservedLength = 2;
constexpr size_t kMaxReservedLength = 14;
constexpr int kSetBits = 8;
constexpr size_t kSetSize = size_t{1} << kSetBits;

struct ReservedKey {
  uint64_t low = 0, high = 0;
  bool operator==(const ReservedKey&) const = default;
};

constexpr ReservedKey pack(std::string_view word) {
  ReservedKey key;
  for (size_t i = 0; i < word.size(); ++i)
    (i < 8 ? key.low : key.high) |= uint64_t{static_cast<uint8_t>(word[i])} << (8 * (i % 8));
  return key;
}

// The key of a word given as 16 bytes, zeros after it.
ReservedKey load_key(const char* padded) {
  ReservedKey key;
  std::memcpy(&key.low, padded, 8);
  std::memcpy(&key.high, padded + 8, 8);
  return key;
}

constexpr size_t slot_of(ReservedKey key, uint64_t multiplier) {
  return ((key.low ^ key.high) * multiplier) >> (64 - kSetBits);
}

constexpr bool separates(uint64_t multiplier) {
  std::array<bool, kSetSize> used{};
  for (std::string_view word : kReservedWords) {
    size_t slot = slot_of(pack(word), multiplier);
    if (used[slot]) return false;
    used[slot] = true;
  }
  return true;
}

constexpr uint64_t find_multiplier() {
  uint64_t multiplier = 0x9E3779B97F4A7C15ull;
  while (!separates(multiplier)) multiplier += 0x6A09E667F3BCC90Aull;  // even step: the multiplier stays odd
  return multiplier;
}

struct ReservedSet {
  uint64_t multiplier = find_multiplier();
  std::array<ReservedKey, kSetSize> keys{};
  std::array<uint8_t, kSetSize> lengths{};  // 0: unused
  constexpr ReservedSet() {
    for (std::string_view word : kReservedWords) {
      size_t slot = slot_of(pack(word), multiplier);
      keys[slot] = pack(word);
      lengths[slot] = static_cast<uint8_t>(word.size());
    }
  }
};

constexpr ReservedSet kReservedSet;

// No length needs testing first: a word of 15 or 16 bytes may have a
// reserved word's key, but not its length.
bool is_reserved_key(ReservedKey key, size_t length) {
  size_t slot = slot_of(key, kReservedSet.multiplier);
  return static_cast<int>(kReservedSet.keys[slot] == key) & static_cast<int>(kReservedSet.lengths[slot] == length);
}

// With the padded form next_word left, the test and the hash take the word
// whole.
void record_unless_reserved(PaddedWord& padded_word, ScanState& scan, IdentifierTable& table,
                            const RunSettings& settings) {
  const std::string& word = scan.word_buffer;
  if (!padded_word.holds_word) {
    if (!is_reserved_word(word)) record_identifier(table, scan, settings, word);
    return;
  }
  padded_word.holds_word = false;
  if (!is_reserved_key(load_key(padded_word.bytes.data()), word.size()))
    record_identifier(table, scan, settings, word, padded_word.bytes.data());
}

void drop_word(ScanState& scan) {
  scan.terminator = 0;
  scan.word_buffer.clear();
}

}  // namespace

bool is_reserved_word(std::string_view word) {
  if (word.size() < kMinReservedLength || word.size() > kMaxReservedLength) return false;
  char padded[16] = {};
  std::memcpy(padded, word.data(), word.size());
  return is_reserved_key(load_key(padded), word.size());
}

void classify_word(Scanner& scanner, ScanState& scan, IdentifierTable& table, const RunSettings& settings) {
  const SearchMode mode = settings.search_mode;
  bool paren = followed_by_open_paren(scanner, scan);
  scan.followed_by_paren |= paren;
  if (mode == SearchMode::Variables ? paren : mode == SearchMode::Functions && !paren) return drop_word(scan);
  scan.terminator = 0;
  if (mode == SearchMode::DefinedNames && !scan.after_define) return drop_word(scan);

  if (mode != SearchMode::SingleName) {
    // The look-ahead comes before the reserved-word test, so while or if
    // can find the file's first definition line too.
    if (!scan.definition_seen && scan.followed_by_paren) check_definition_line(scanner, scan);
    record_unless_reserved(scanner.padded_word, scan, table, settings);
    scan.word_buffer.clear();
    return;
  }
  if (scan.word_buffer != settings.search_for) return drop_word(scan);
  if (scan.followed_by_paren && !scan.definition_seen) check_definition_line(scanner, scan);
  record_identifier(table, scan, settings, scan.word_buffer);
}
