#include "analysis/identifier_table.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "analysis/memory_error_screen.h"
#include "analysis/padded_word.h"
#include "driver/program_state.h"

namespace {

bool holds_name(const IdentifierEntry& entry, std::string_view name) {
  const char* stored = entry.name;
  for (char c : name)
    if (*stored++ != c) return false;
  return *stored == '\0';
}

// The same for a name of at most 16 characters also given padded, without
// a loop when the table made the stored copy: the lengths and the 16 bytes
// up to the name's end are compared whole.
bool holds_padded_name(const IdentifierEntry& entry, std::string_view name, const char* padded) {
  if (entry.name_length == 0) return holds_name(entry, name);
#if defined(__SSE2__)
  auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  auto equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(load(entry.name), load(padded))));
  unsigned within = (1u << name.size()) - 1;
  return entry.name_length == name.size() && (equal & within) == within;
#else
  return entry.name_length == name.size() && std::memcmp(entry.name, padded, name.size()) == 0;
#endif
}

// The occurrence of the word at the scan's place, with the definition mark
// when it stands outside all braces of a non-header file after the file's
// first definition line and is followed by "(".
Occurrence* new_occurrence(IdentifierTable& table, const ScanState& scan) {
  if (table.occurrences_left_in_block == 0) {
    // Not zeroed: every record is written whole when it is taken.
    table.occurrence_blocks.push_back(std::make_unique_for_overwrite<Occurrence[]>(kOccurrenceBlock));
    table.free_occurrences = table.occurrence_blocks.back().get();
    table.occurrences_left_in_block = kOccurrenceBlock;
  }
  Occurrence* occurrence = table.free_occurrences++;
  --table.occurrences_left_in_block;
  auto line = static_cast<int32_t>(scan.current_line);
  bool definition =
      scan.brace_depth == 0 && scan.definition_seen == 1 && scan.followed_by_paren == 1 && scan.header_file == 0;
  occurrence->line = definition ? -line : line;
  occurrence->file = scan.file_index;
  occurrence->next = nullptr;
  return occurrence;
}

// Name copies are packed into blocks; a name longer than a block gets a
// block of its own.
const char* copy_name(IdentifierTable& table, std::string_view word) {
  size_t size = word.size() + 1;
  if (size > table.name_space_left) {
    size_t block = std::max(size, kNameBlockBytes);
    table.names.push_back(std::make_unique<char[]>(block + kNameReadAhead));
    table.free_name_space = table.names.back().get();
    table.name_space_left = block;
  }
  char* copy = table.free_name_space;
  std::memcpy(copy, word.data(), word.size());
  copy[word.size()] = '\0';
  table.free_name_space += size;
  table.name_space_left -= size;
  return copy;
}

void add_occurrence(IdentifierTable& table, IdentifierEntry& entry, const ScanState& scan) {
  Occurrence* occurrence = new_occurrence(table, scan);
  if (entry.last)
    entry.last->next = occurrence;
  else
    entry.occurrences = occurrence;
  entry.last = occurrence;
  entry.last_line = occurrence->line;
}

void add_new_identifier(ProgramState& state, IdentifierEntry& entry, std::string_view word) {
  ScanState& scan = state.scan;
  entry.name = copy_name(state.table, word);
  entry.name_length = static_cast<uint16_t>(word.size());
  ++scan.identifier_count;
  if (scan.followed_by_paren == 1) {
    entry.kind = IdentifierKind::Function;
  } else if (scan.after_define == 1) {
    entry.kind = IdentifierKind::Defined;
    scan.after_define = 0;
  } else {
    entry.kind = IdentifierKind::Variable;
  }
  entry.occurrences = entry.last = nullptr;
  if (state.settings.include_line_numbers == 1) add_occurrence(state.table, entry, scan);
}

void add_known_identifier(ProgramState& state, IdentifierEntry& entry) {
  const ScanState& scan = state.scan;
  if (scan.after_define == 1) entry.kind = IdentifierKind::Defined;
  if (state.settings.include_line_numbers != 1) return;
  // One occurrence per line and file. Occurrences are recorded in file and
  // line order, so a record for this line and file can only be the last
  // one; a definition mark (a negative line) never matches.
  if (entry.last && entry.last_line == static_cast<int32_t>(scan.current_line) &&
      entry.last->file == scan.file_index)
    return;
  add_occurrence(state.table, entry, scan);
}

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace

void clear_identifier_table(IdentifierTable& table) {
  table.slots.fill(IdentifierEntry{});
  table.names.clear();
  table.occurrence_blocks.clear();
  table.free_name_space = nullptr;
  table.name_space_left = 0;
  table.free_occurrences = nullptr;
  table.occurrences_left_in_block = 0;
}

namespace {

// h read as a signed 16-bit number, its absolute value modulo 4001.
int home_of(uint16_t h) {
  int value = static_cast<int16_t>(h);
  if (value < 0) value = -value;
  return value % kTableSlots;
}

// h = h * 257 + c from the last character to the first gives the sum of
// c[i] * 257^i, and 257^i = (1 + 256)^i is 1 + 256 i modulo 65536 (the
// higher powers of 256 vanish). So h = sum of c[i] + 256 * sum of i c[i]:
// two sums without a chain from one character to the next.
uint16_t hash_of_sums(uint32_t sum, uint32_t weighted) { return static_cast<uint16_t>(sum + (weighted << 8)); }

}  // namespace

int hash_name(std::string_view name) {
  uint32_t sum = 0;
  uint32_t weighted = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    uint32_t c = static_cast<uint8_t>(name[i]);
    sum += c;
    weighted += static_cast<uint32_t>(i) * c;
  }
  return home_of(hash_of_sums(sum, weighted));
}

int hash_padded_name(const char* padded) {
#if defined(__SSE2__)
  // The byte sum by psadbw, the weighted sum by multiplying the bytes,
  // widened to 16 bits, with their places 0-15 and adding up the products.
  const __m128i zero = _mm_setzero_si128();
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(padded));
  __m128i sums = _mm_sad_epu8(bytes, zero);
  uint32_t sum = static_cast<uint32_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
  __m128i low = _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
  __m128i high = _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), _mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15));
  __m128i products = _mm_add_epi32(low, high);
  products = _mm_add_epi32(products, _mm_shuffle_epi32(products, 0x4E));
  products = _mm_add_epi32(products, _mm_shuffle_epi32(products, 0xB1));
  auto weighted = static_cast<uint32_t>(_mm_cvtsi128_si32(products));
  return home_of(hash_of_sums(sum, weighted));
#else
  // The zeros after the name add nothing to either sum.
  return hash_name(std::string_view(padded, kPaddedWordBytes));
#endif
}

namespace {

// find_slot from the home slot, comparing names with the padded form when
// there is one (padded may be null).
int probe_for(const IdentifierTable& table, std::string_view name, int home, const char* padded) {
  auto holds = [&](const IdentifierEntry& entry) {
    return padded ? holds_padded_name(entry, name, padded) : holds_name(entry, name);
  };
  const IdentifierEntry& first = table.slots[home];
  if (!first.name || holds(first)) return home;
  // The first probe (i = 0) is the home slot again.
  for (int i = 1; i < kProbeLimit; ++i) {
    int slot = (home + i * i) % kTableSlots;
    const IdentifierEntry& entry = table.slots[slot];
    if (!entry.name || holds(entry)) return slot;
  }
  return -1;
}

void record_in_slot(ProgramState& state, std::string_view word, int slot) {
  if (slot < 0) show_memory_error(state.settings.search_mode);
  IdentifierEntry& entry = state.table.slots[slot];
  bool out_of_memory = false;
  try {
    if (!entry.name)
      add_new_identifier(state, entry, word);
    else
      add_known_identifier(state, entry);
  } catch (const std::bad_alloc&) {
    out_of_memory = true;
  }
  if (out_of_memory) show_memory_error(state.settings.search_mode);
}

}  // namespace

int find_slot(const IdentifierTable& table, std::string_view name) {
  return probe_for(table, name, hash_name(name), nullptr);
}

void record_identifier(ProgramState& state, std::string_view word) {
  record_in_slot(state, word, probe_for(state.table, word, hash_name(word), nullptr));
}

void record_identifier(ProgramState& state, std::string_view word, const char* padded) {
  record_in_slot(state, word, probe_for(state.table, word, hash_padded_name(padded), padded));
}

int compare_entries(const IdentifierTable& table, int a, int b, int case_sensitive_sort) {
  const char* x = table.slots[a].name;
  const char* y = table.slots[b].name;
  if (!x) return -1;
  if (!y) return 1;
  for (;; ++x, ++y) {
    int cx = static_cast<uint8_t>(*x);
    int cy = static_cast<uint8_t>(*y);
    if (case_sensitive_sort != 1) {
      cx = upper(cx);
      cy = upper(cy);
    }
    if (cx != cy) return cx - cy;
    if (cx == 0) return 0;
  }
}

void sort_identifier_table(IdentifierTable& table, int case_sensitive_sort, const platform::WorkCheck& check) {
  int steps = 0;
  for (int gap = kTableSlots / 2; gap > 0; gap /= 2) {
    for (int i = gap; i < kTableSlots; ++i) {
      for (int j = i - gap; j >= 0; j -= gap) {
        if (++steps == kSortStepsPerCheck) {
          steps = 0;
          check();
        }
        if (compare_entries(table, j, j + gap, case_sensitive_sort) < 0) break;
        std::swap(table.slots[j], table.slots[j + gap]);
      }
    }
  }
}
