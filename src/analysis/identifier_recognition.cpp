#include "analysis/identifier_recognition.h"

#include <cstdint>
#include <cstring>

#include "analysis/identifier_table.h"
#include "analysis/padded_word.h"
#include "analysis/scanner.h"

namespace {

// The reserved words are 2 to 8 bytes long, so each packs into one 64-bit
// key; a multiplier found at compile time sends the 40 keys to 40 different
// slots of a small table (a perfect hash), so a lookup is one multiplication
// and one comparison, with no loop over the word or the table.
constexpr size_t kMinReservedLength = 2;
constexpr size_t kMaxReservedLength = 8;
constexpr int kSetBits = 8;
constexpr size_t kSetSize = size_t{1} << kSetBits;

constexpr uint64_t pack(std::string_view word) {
  uint64_t key = 0;
  for (size_t i = 0; i < word.size(); ++i) key |= uint64_t{static_cast<uint8_t>(word[i])} << (8 * i);
  return key;
}

uint32_t load32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// pack() for 2 to 8 bytes without a loop: two loads that overlap in the
// middle (bytes read twice land on the same bits), reading nothing outside
// the word.
uint64_t pack_short(std::string_view word) {
  const char* p = word.data();
  size_t n = word.size();
  if (n >= 4) return load32(p) | uint64_t{load32(p + n - 4)} << (8 * (n - 4));
  return static_cast<uint8_t>(p[0]) | uint64_t{static_cast<uint8_t>(p[1])} << 8 |
         uint64_t{static_cast<uint8_t>(p[n - 1])} << (8 * (n - 1));
}

constexpr size_t slot_of(uint64_t key, uint64_t multiplier) { return (key * multiplier) >> (64 - kSetBits); }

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
  std::array<uint64_t, kSetSize> keys{};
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

bool is_reserved_key(uint64_t key, size_t length) {
  size_t slot = slot_of(key, kReservedSet.multiplier);
  return (kReservedSet.keys[slot] == key) & (kReservedSet.lengths[slot] == length);
}

bool fits_reserved_length(size_t length) {
  return length - kMinReservedLength <= kMaxReservedLength - kMinReservedLength;
}

// The word of length n in the padded form: its first 8 bytes are the key.
// No length needs testing first: a longer word's first 8 bytes may be a
// key, but then with another length.
bool is_reserved_padded(const PaddedWord& padded, size_t n) {
  uint64_t key;
  std::memcpy(&key, padded.bytes.data(), sizeof key);
  return is_reserved_key(key, n);
}

// The "(" test: blanks after the word are skipped (read straight from the
// file, the first other byte pushed back); a tab, a line end or a comment
// in between means no "(".
bool followed_by_open_paren(ScanState& scan) {
  platform::InputFile& file = *scan.current_file;
  std::string_view buffered = file.buffered();
  // Mostly the byte after a blank is buffered and is no blank, so nothing
  // needs reading: the answer then comes without a branch on the
  // terminator. The zeros after the buffered bytes make the first one
  // readable even when none is buffered; a blank followed by a blank or a
  // zero (perhaps no byte at all) is read the long way. Terminator and
  // next byte are tested as one number, so that this is one branch.
  bool blank = scan.terminator == ' ';
  auto next = static_cast<uint8_t>(buffered.data()[0]);
  if ((((scan.terminator << 8) | next) | 0x20) == ((' ' << 8) | ' ')) {
    size_t blanks = buffered.find_first_not_of(' ');
    if (blanks != std::string_view::npos) {
      file.skip_buffered(blanks);
      return buffered[blanks] == '(';
    }
    int c;
    do c = file.read_byte();
    while (c == ' ');
    file.unread_byte();
    return c == '(';
  }
  return (scan.terminator == '(') | (blank & (next == '('));
}

// With the padded form next_word left, the test and the hash take the word
// whole.
void record_unless_reserved(ProgramState& state) {
  ScanState& scan = state.scan;
  const std::string& word = scan.word_buffer;
  if (!scan.padded_word.holds_word) {
    if (!is_reserved_word(word)) record_identifier(state, word);
    return;
  }
  scan.padded_word.holds_word = false;
  if (!is_reserved_padded(scan.padded_word, word.size()))
    record_identifier(state, word, scan.padded_word.bytes.data());
}

void drop_word(ScanState& scan) {
  scan.terminator = 0;
  scan.word_buffer.clear();
}

}  // namespace

bool is_reserved_word(std::string_view word) {
  return fits_reserved_length(word.size()) && is_reserved_key(pack_short(word), word.size());
}

void classify_word(ProgramState& state) {
  ScanState& scan = state.scan;
  const SearchMode mode = state.settings.search_mode;
  bool paren = followed_by_open_paren(scan);
  scan.followed_by_paren |= paren;
  if (mode == SearchMode::Variables ? paren : mode == SearchMode::Functions && !paren) return drop_word(scan);
  scan.terminator = 0;
  if (mode == SearchMode::DefinedNames && scan.after_define != 1) return drop_word(scan);

  if (mode != SearchMode::SingleName) {
    // The look-ahead comes before the reserved-word test, so while or if
    // can find the file's first definition line too.
    if (scan.definition_seen == 0 && scan.followed_by_paren == 1) check_definition_line(scan);
    record_unless_reserved(state);
    scan.word_buffer.clear();
    return;
  }
  if (scan.word_buffer != state.settings.search_for) return drop_word(scan);
  if (scan.followed_by_paren == 1 && scan.definition_seen == 0) check_definition_line(scan);
  record_identifier(state, scan.word_buffer);
}
