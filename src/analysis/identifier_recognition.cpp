#include "analysis/identifier_recognition.h"

#include <cstdint>

#include "analysis/identifier_table.h"
#include "analysis/scanner.h"
#include "analysis/word_key.h"

namespace {

// The reserved words are 2 to 14 bytes long, so each has a word key, as
// next_word leaves for most words. A multiplier found at compile time sends
// the keys to different slots of a small table (a perfect hash), so a
// lookup is one multiplication and one comparison, with no loop over the
// word or the table.
constexpr size_t kMinReservedLength = 2;
constexpr size_t kMaxReservedLength = 14;
constexpr int kSetBits = 8;
constexpr size_t kSetSize = size_t{1} << kSetBits;

constexpr size_t slot_of(WordKey key, uint64_t multiplier) {
  return ((key.low ^ key.high) * multiplier) >> (64 - kSetBits);
}

constexpr bool separates(uint64_t multiplier) {
  std::array<bool, kSetSize> used{};
  for (std::string_view word : kReservedWords) {
    size_t slot = slot_of(key_of(word), multiplier);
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
  std::array<WordKey, kSetSize> keys{};
  std::array<uint8_t, kSetSize> lengths{};  // 0: unused
  constexpr ReservedSet() {
    for (std::string_view word : kReservedWords) {
      size_t slot = slot_of(key_of(word), multiplier);
      keys[slot] = key_of(word);
      lengths[slot] = static_cast<uint8_t>(word.size());
    }
  }
};

constexpr ReservedSet kReservedSet;

// No length needs testing first: a word of 15 or 16 bytes may have a
// reserved word's key, but not its length.
bool is_reserved_key(WordKey key, size_t length) {
  size_t slot = slot_of(key, kReservedSet.multiplier);
  return static_cast<int>(kReservedSet.keys[slot] == key) & static_cast<int>(kReservedSet.lengths[slot] == length);
}

// With the key next_word left, the test and the hash take the word whole.
void record_unless_reserved(Scanner& scanner, ScanState& scan, IdentifierTable& table, const RunSettings& settings) {
  std::string_view word = scan.word_buffer.view();
  if (!scanner.word_has_key) {
    if (!is_reserved_word(word)) record_identifier(table, scan, settings, word);
    return;
  }
  scanner.word_has_key = false;
  if (!is_reserved_key(scanner.word_key, word.size())) record_identifier(table, scan, settings, word, scanner.word_key);
}

void drop_word(ScanState& scan) {
  scan.terminator = 0;
  scan.word_buffer.clear();
}

// Whether the search passes over a word: FUNCTIONS keeps the words followed
// by "(", VARIABLES the others, DEFINED NAMES the word after "#define".
bool search_drops(SearchMode mode, bool paren, bool after_define) {
  switch (mode) {
    case SearchMode::Functions: return !paren;
    case SearchMode::Variables: return paren;
    case SearchMode::DefinedNames: return !after_define;
    case SearchMode::AllIdentifiers:
    case SearchMode::SingleName: break;
  }
  return false;
}

}  // namespace

bool is_reserved_word(std::string_view word) {
  if (word.size() < kMinReservedLength || word.size() > kMaxReservedLength) return false;
  return is_reserved_key(key_of(word), word.size());
}

void narrow_scan_to_search(Scanner& scanner, const RunSettings& settings) {
  search_only(scanner, settings.search_mode == SearchMode::SingleName ? settings.search_for : "");
}

void classify_word(Scanner& scanner, ScanState& scan, IdentifierTable& table, const RunSettings& settings) {
  const SearchMode mode = settings.search_mode;
  bool paren = followed_by_open_paren(scanner, scan);
  scan.followed_by_paren |= paren;
  // ALL IDENTIFIERS, the search of every name, keeps every word.
  if (mode != SearchMode::AllIdentifiers && search_drops(mode, paren, scan.after_define)) return drop_word(scan);
  scan.terminator = 0;

  if (mode != SearchMode::SingleName) {
    // The look-ahead comes before the reserved-word test, so while or if
    // can find the file's first definition line too.
    if (!scan.definition_seen && scan.followed_by_paren) check_definition_line(scanner, scan);
    record_unless_reserved(scanner, scan, table, settings);
    scan.word_buffer.clear();
    return;
  }
  if (scan.word_buffer.view() != settings.search_for) return drop_word(scan);
  if (scan.followed_by_paren && !scan.definition_seen) check_definition_line(scanner, scan);
  record_identifier(table, scan, settings, scan.word_buffer.view());
}
