#include "analysis/identifier_recognition.h"

#include <cstdint>

#include "analysis/identifier_table.h"
#include "analysis/scanner.h"

namespace {

// The reserved words are at most 8 bytes long, so each packs into one
// 64-bit key; a small open-addressed set of the keys answers a lookup with
// one or two integer comparisons.
constexpr size_t kMaxReservedLength = 8;
constexpr size_t kSetSize = 128;

constexpr uint64_t pack(std::string_view word) {
  uint64_t key = 0;
  for (size_t i = 0; i < word.size(); ++i) key |= uint64_t{static_cast<uint8_t>(word[i])} << (8 * i);
  return key;
}

constexpr size_t home_of(uint64_t key) { return (key * 0x9E3779B97F4A7C15ull) >> 57; }

struct ReservedSet {
  std::array<uint64_t, kSetSize> keys{};  // 0: unused
  constexpr ReservedSet() {
    for (std::string_view word : kReservedWords) {
      uint64_t key = pack(word);
      size_t slot = home_of(key);
      while (keys[slot] != 0 && keys[slot] != key) slot = (slot + 1) % kSetSize;
      keys[slot] = key;
    }
  }
  constexpr bool contains(uint64_t key) const {
    for (size_t slot = home_of(key); keys[slot] != 0; slot = (slot + 1) % kSetSize)
      if (keys[slot] == key) return true;
    return false;
  }
};

constexpr ReservedSet kReservedSet;

// The "(" test: blanks after the word are skipped (read straight from the
// file, the first other byte pushed back); a tab, a line end or a comment
// in between means no "(".
bool followed_by_open_paren(ScanState& scan) {
  if (scan.terminator == '(') return true;
  if (scan.terminator != ' ') return false;
  platform::InputFile& file = *scan.current_file;
  // Mostly the blanks and the byte after them are already buffered.
  std::string_view buffered = file.buffered();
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

void drop_word(ScanState& scan) {
  scan.terminator = 0;
  scan.word_buffer.clear();
}

}  // namespace

bool is_reserved_word(std::string_view word) {
  if (word.empty() || word.size() > kMaxReservedLength) return false;
  return kReservedSet.contains(pack(word));
}

void classify_word(ProgramState& state) {
  ScanState& scan = state.scan;
  const SearchMode mode = state.settings.search_mode;
  if (followed_by_open_paren(scan)) {
    scan.followed_by_paren = 1;
    if (mode == SearchMode::Variables) return drop_word(scan);
  } else if (mode == SearchMode::Functions) {
    return drop_word(scan);
  }
  scan.terminator = 0;
  if (mode == SearchMode::DefinedNames && scan.after_define != 1) return drop_word(scan);

  if (mode != SearchMode::SingleName) {
    // The look-ahead comes before the reserved-word test, so while or if
    // can find the file's first definition line too.
    if (scan.followed_by_paren == 1 && scan.definition_seen == 0) check_definition_line(scan);
    if (!is_reserved_word(scan.word_buffer)) record_identifier(state, scan.word_buffer);
    scan.word_buffer.clear();
    return;
  }
  if (scan.word_buffer != state.settings.search_for) return drop_word(scan);
  if (scan.followed_by_paren == 1 && scan.definition_seen == 0) check_definition_line(scan);
  record_identifier(state, scan.word_buffer);
}
