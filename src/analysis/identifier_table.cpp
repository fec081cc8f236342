#include "analysis/identifier_table.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "analysis/memory_error_screen.h"

namespace {

bool holds_name(const IdentifierEntry& entry, std::string_view name) {
  const char* stored = entry.name;
  for (char c : name)
    if (*stored++ != c) return false;
  return *stored == '\0';
}

// The same for a name of at most 16 characters also given as its key,
// without a loop when the table made the stored copy: the lengths and the
// 16 bytes up to the name's end are compared whole.
bool holds_keyed_name(const IdentifierEntry& entry, std::string_view name, const WordKey& key) {
  if (entry.name_length == 0) return holds_name(entry, name);
  const char* keyed = reinterpret_cast<const char*>(&key);
#if defined(__SSE2__)
  auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  auto equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(load(entry.name), load(keyed))));
  unsigned within = (1u << name.size()) - 1;
  return entry.name_length == name.size() && (equal & within) == within;
#else
  return entry.name_length == name.size() && std::memcmp(entry.name, keyed, name.size()) == 0;
#endif
}

WordPlace place_of(const ScanState& scan) {
  bool definition = scan.brace_depth == 0 && scan.definition_seen && scan.followed_by_paren && !scan.header_file;
  return {static_cast<int32_t>(scan.current_line), scan.file_index, definition, scan.followed_by_paren,
          scan.after_define};
}

// A new block of records, the last one being full.
[[gnu::noinline]] void start_record_block(IdentifierTable& table) {
  // The sort addresses occurrences with 32 bits.
  if (table.recorded_count > UINT32_MAX - kRecordBlock) throw std::bad_alloc();
  table.recorded_blocks.push_back(std::make_unique_for_overwrite<Record[]>(kRecordBlock));
  table.next_record = table.recorded_blocks.back().get();
  table.records_end = table.next_record + kRecordBlock;
}

// The newest file's records end with the last one.
void end_file_records(IdentifierTable& table) {
  if (!table.recorded_files.empty()) table.recorded_files.back().last_line = table.recorded_line;
}

// The records of a file begin with the next one.
[[gnu::noinline]] void start_file_records(IdentifierTable& table, int32_t file) {
  end_file_records(table);
  table.recorded_files.push_back({file, 0, table.recorded_count});
  table.recorded_file = file;
  table.recorded_line = 0;
}

// Seldom needed, so kept out of the recording's own code.
[[gnu::noinline]] Record keep_far_record(IdentifierTable& table, uint32_t ordinal, int32_t line) {
  table.far_records.push_back({ordinal, line});
  return Record{kFarStep} << kRecordOrdinalBits;
}

// The occurrence of the word at its place, recorded for the name of this
// ordinal. Part of the recording loop of every word.
[[gnu::always_inline]] inline void append_occurrence(IdentifierTable& table, uint32_t ordinal, const WordPlace& place) {
  if (table.next_record == table.records_end) start_record_block(table);
  if (table.recorded_file != place.file) start_file_records(table, place.file);
  // Lines only ascend within a file.
  uint32_t step = static_cast<uint32_t>(place.line) - static_cast<uint32_t>(table.recorded_line);
  Record record = step < kFarStep && ordinal <= kRecordOrdinals ? ordinal | step << kRecordOrdinalBits
                                                                : keep_far_record(table, ordinal, place.line);
  *table.next_record++ = record | (place.definition ? kDefinitionMark : 0);
  ++table.recorded_count;
  table.recorded_line = place.line;
}

// The same for the entry's name; the entry keeps its count and its last
// line (negative for a definition) and file.
void add_occurrence(IdentifierTable& table, IdentifierEntry& entry, const WordPlace& place) {
  append_occurrence(table, entry.ordinal, place);
  ++entry.occurrence_count;
  entry.last_line = place.definition ? -place.line : place.line;
  entry.last_file = place.file;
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

// What a recording works on: the table, the word's place (after_define
// cleared when the word makes a Defined name), the count of names shown on
// the status line, and the settings.
struct Recording {
  IdentifierTable& table;
  WordPlace& place;
  int& identifier_count;
  const RunSettings& settings;
};

void add_new_identifier(const Recording& at, IdentifierEntry& entry, std::string_view word) {
  WordPlace& place = at.place;
  entry.name = copy_name(at.table, word);
  entry.name_length = word.size() <= UINT8_MAX ? static_cast<uint8_t>(word.size()) : 0;
  // Ordinals stay below 2^31, as when a record kept the whole ordinal
  // beside its definition mark (the index keeps an ordinal plus 1 in 32
  // bits); a run of 2^31 names would have exhausted memory long before.
  if (at.table.identifiers == kDefinitionMark) throw std::bad_alloc();
  entry.ordinal = at.table.identifiers++;
  ++at.identifier_count;
  if (place.followed_by_paren) {
    entry.kind = IdentifierKind::Function;
  } else if (place.after_define) {
    entry.kind = IdentifierKind::Defined;
    place.after_define = false;
  } else {
    entry.kind = IdentifierKind::Variable;
  }
  entry.occurrence_count = 0;
  if (at.settings.include_line_numbers) add_occurrence(at.table, entry, place);
}

void add_known_identifier(const Recording& at, IdentifierEntry& entry) {
  const WordPlace& place = at.place;
  if (place.after_define) entry.kind = IdentifierKind::Defined;
  if (!at.settings.include_line_numbers) return;
  // One occurrence per line and file. Occurrences are recorded in file and
  // line order, so a record for this line and file can only be the last
  // one; a definition mark (a negative line) never matches.
  if (entry.occurrence_count != 0 && entry.last_line == place.line && entry.last_file == place.file) return;
  add_occurrence(at.table, entry, place);
}

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

void set_grown_index(IdentifierTable& table, GrownIndex index) {
  table.grown_index = std::move(index);
  table.grown_mask = table.grown_index.empty() ? 0 : table.grown_index.size() - 1;
}

}  // namespace

void clear_identifier_table(IdentifierTable& table) {
  table.slots.fill(IdentifierEntry{});
  table.grown = false;
  table.grown_entries = std::vector<IdentifierEntry>();
  set_grown_index(table, GrownIndex());
  table.identifiers = 0;
  table.names.clear();
  table.free_name_space = nullptr;
  table.name_space_left = 0;
  table.recorded_blocks.clear();
  table.next_record = nullptr;
  table.records_end = nullptr;
  table.recorded_line = 0;
  table.far_records = {};
  table.recorded_count = 0;
  table.recorded_files.clear();
  table.recorded_file = kNoRecordedFile;
  table.occurrences = {};
  table.file_places = {};
  table.place_steps = {};
  table.pending_count = 0;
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

int hash_word_key(const WordKey& key) {
  const char* keyed = reinterpret_cast<const char*>(&key);
#if defined(__SSE2__)
  // The byte sum by psadbw, the weighted sum by multiplying the bytes,
  // widened to 16 bits, with their places 0-15 and adding up the products.
  const __m128i zero = _mm_setzero_si128();
  __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(keyed));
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
  return hash_name(std::string_view(keyed, kWordKeyBytes));
#endif
}

namespace {

uint64_t load_word(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The 8 bytes of name from offset on, zeros past its end. The last bytes
// of a name of 8 or more are read as the 8 bytes that end it, moved down
// past those before them, rather than copied a length of them.
uint64_t name_word(std::string_view name, size_t offset) {
  const size_t n = name.size();
  if (offset + 8 <= n) return load_word(name.data() + offset);
  if (offset >= n) return 0;
  if (n >= 8) return load_word(name.data() + n - 8) >> (8 * (8 - (n - offset)));
  uint64_t word = 0;
  std::memcpy(&word, name.data() + offset, n - offset);
  return word;
}

// A step of the wide hash: each 8 bytes of the name mixed into the state by
// a multiplication and a fold of the high half into the low.
uint64_t mix(uint64_t h, uint64_t word) {
  h = (h ^ word) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

uint64_t finish(uint64_t h) {
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 32);
}

}  // namespace

// The name's bytes as words of 8, the last one with zeros after it, as in a
// word's key. A name of up to 16 bytes is mixed as two words, its key's,
// so that a word's hash takes no branch on its length: about a third of
// the words are longer than 8 bytes, in no order the processor could learn.
uint64_t wide_hash(std::string_view name) {
  uint64_t h = name.size();
  const size_t words = std::max((name.size() + 7) / 8, kWordKeyBytes / 8);
  for (size_t w = 0; w < words; ++w) h = mix(h, name_word(name, 8 * w));
  return finish(h);
}

uint64_t wide_hash_word_key(const WordKey& key, size_t length) { return finish(mix(mix(length, key.low), key.high)); }

namespace {

bool holds(const IdentifierEntry& entry, std::string_view name, const WordKey* key) {
  return key ? holds_keyed_name(entry, name, *key) : holds_name(entry, name);
}

// find_slot from the home slot, comparing names by their keys when the word
// has one (key may be null).
int probe_for(const IdentifierTable& table, std::string_view name, int home, const WordKey* key) {
  const IdentifierEntry& first = table.slots[home];
  if (!first.name || holds(first, name, key)) return home;
  // The first probe (i = 0) is the home slot again. Probe i is home + i * i
  // modulo 4001, reached from probe i - 1 by adding 2 i - 1 (below 4001).
  int slot = home;
  for (int i = 1; i < kProbeLimit; ++i) {
    slot += 2 * i - 1;
    if (slot >= kTableSlots) slot -= kTableSlots;
    const IdentifierEntry& entry = table.slots[slot];
    if (!entry.name || holds(entry, name, key)) return slot;
  }
  return -1;
}

NamePrefix prefix_of(std::string_view name) {
  NamePrefix prefix;
  for (size_t w = 0; w < prefix.words.size(); ++w) prefix.words[w] = name_word(name, 8 * w);
  return prefix;
}

// The grown table's name of a word (key may be null). A short word's key is
// its prefix already.
[[gnu::always_inline]] inline void set_grown_name(GrownName& name, std::string_view word, const WordKey* key) {
  if (key) {
    name.hash = wide_hash_word_key(*key, word.size());
    name.prefix.words = {key->low, key->high, 0};
  } else {
    name.hash = wide_hash(word);
    name.prefix = prefix_of(word);
  }
  name.length = static_cast<uint8_t>(word.size());
  if (word.size() >= kPrefixBytes) std::memcpy(name.long_chars.data(), word.data(), word.size());
}

GrownName grown_name(std::string_view word, const WordKey* key) {
  GrownName name;
  set_grown_name(name, word, key);
  return name;
}

// The index slot of the name, or the empty one where it goes: probing
// from the low bits of the hash by steps of 1, 2, 3 and so on, which
// reaches every slot of a power of two of them, and keeps the names of one
// home from crowding those of the next. A name shorter than its prefix
// (which then holds its end) is known by the slot alone. A word comes here
// when its home (fetched while it waited) holds another name; the next
// probes are fetched together, so that their waits for memory overlap
// rather than follow one another.
size_t grown_slot_for(const IdentifierTable& table, const GrownName& name) {
  const GrownIndex& index = table.grown_index;
  const size_t mask = table.grown_mask;
  const size_t home = name.hash & mask;
  for (size_t ahead : {1, 3, 6, 10}) __builtin_prefetch(&index[(home + ahead) & mask]);
  for (size_t i = home, step = 1;; i = (i + step++) & mask) {
    const GrownSlot& slot = index[i];
    if (slot.entry_plus_one == 0) return i;
    if (slot.prefix == name.prefix &&
        (name.length < kPrefixBytes || holds_name(table.grown_entries[slot.entry_plus_one - 1], name.text())))
      return i;
  }
}

// grown_slot_for, with the home slot looked at in place: most words find
// their name there, or the empty slot a new name takes.
size_t grown_slot_from_home(const IdentifierTable& table, const GrownName& name) {
  size_t home = name.hash & table.grown_mask;
  const GrownSlot& slot = table.grown_index[home];
  if (slot.entry_plus_one == 0 || (slot.prefix == name.prefix && name.length < kPrefixBytes)) return home;
  return grown_slot_for(table, name);
}

// An index of capacity slots over every entry, each name with the last
// place last_place gives it. The names go in in the order of their
// ordinals, as they came, so that the names met first, which are met most,
// find their slots in the fewest probes. The names are hashed a batch at a
// time, each one's home slot fetched before the batch goes in: the slots of
// a large index lie far apart.
template <class LastPlace>
GrownIndex index_of_entries(const IdentifierTable& table, size_t capacity, LastPlace last_place) {
  GrownIndex index(capacity);
  size_t mask = capacity - 1;
  constexpr size_t kBatch = 32;
  std::array<size_t, kBatch> homes;
  std::span<const IdentifierEntry> entries = table.grown_entries;
  for (size_t first = 0; first < entries.size(); first += kBatch) {
    std::span<const IdentifierEntry> batch = entries.subspan(first, std::min(kBatch, entries.size() - first));
    for (size_t k = 0; k < batch.size(); ++k) {
      homes[k] = wide_hash(name_of(batch[k])) & mask;
      __builtin_prefetch(&index[homes[k]], 1);
    }
    for (size_t k = 0; k < batch.size(); ++k) {
      size_t i = homes[k];
      for (size_t step = 1; index[i].entry_plus_one != 0; ++step) i = (i + step) & mask;
      index[i] = {prefix_of(name_of(batch[k])), batch[k].ordinal + 1, last_place(batch[k])};
    }
  }
  return index;
}

// The index again with capacity slots.
void rebuild_grown_index(IdentifierTable& table, size_t capacity) {
  std::vector<uint32_t> last_places(table.grown_entries.size());
  for (const GrownSlot& slot : table.grown_index)
    if (slot.entry_plus_one != 0) last_places[slot.entry_plus_one - 1] = slot.last_place;
  set_grown_index(table, index_of_entries(table, capacity,
                                          [&](const IdentifierEntry& entry) { return last_places[entry.ordinal]; }));
}

// Every name of the slots moves to the grown table, at the place of its
// ordinal; the slots stay empty. The places are numbered from the current
// file on, so a name's last occurrence there keeps its line as its place.
void grow_table(IdentifierTable& table, const WordPlace& place) {
  std::vector<IdentifierEntry> entries(table.identifiers);
  for (const IdentifierEntry& entry : table.slots)
    if (entry.name) entries[entry.ordinal] = entry;
  table.grown_entries = std::move(entries);
  table.numbered_file = place.file;
  table.place_base = 0;
  table.last_numbered_place = static_cast<uint32_t>(place.line);
  set_grown_index(
      table,
      index_of_entries(table, 4 * std::bit_ceil(static_cast<size_t>(kTableSlots)), [&](const IdentifierEntry& entry) {
        bool last_here = entry.occurrence_count != 0 && entry.last_file == place.file && entry.last_line > 0;
        return last_here ? static_cast<uint32_t>(entry.last_line) : 0;
      }));
  table.slots.fill(IdentifierEntry{});
  table.grown = true;
}

// A file's places are numbered on from the last place of the files before
// it. Before the numbers could pass 32 bits, the numbering starts again
// from 0 and every name forgets its last place, which lay in an earlier
// file and so can match no word to come.
[[gnu::noinline]] void number_places_of(IdentifierTable& table, int32_t file) {
  table.numbered_file = file;
  if (table.last_numbered_place > UINT32_MAX - static_cast<uint32_t>(INT32_MAX)) {
    for (GrownSlot& slot : table.grown_index) slot.last_place = 0;
    table.last_numbered_place = 0;
  }
  table.place_base = table.last_numbered_place;
}

// The words of a file come in the order of their lines, so each number is
// the last one so far.
uint32_t place_number(IdentifierTable& table, const WordPlace& place) {
  if (place.file != table.numbered_file) number_places_of(table, place.file);
  uint32_t number = table.place_base + static_cast<uint32_t>(place.line);
  table.last_numbered_place = number;
  return number;
}

void record_in(const Recording& at, IdentifierEntry& entry, std::string_view word) {
  if (!entry.name)
    add_new_identifier(at, entry, word);
  else
    add_known_identifier(at, entry);
}

// Runs record; exhausted memory shows the memory error screen.
template <class Record>
void with_memory_error(const RunSettings& settings, Record record) {
  bool out_of_memory = false;
  try {
    record();
  } catch (const std::bad_alloc&) {
    out_of_memory = true;
  }
  if (out_of_memory) show_memory_error(settings.search_mode);
}

// A new name of the grown table gets an entry at the end, its ordinal's
// place, and the empty slot i, the index growing first when it would be
// more than three quarters full (the name then takes a slot of the new one).
[[gnu::noinline]] void add_grown_identifier(const Recording& at, const GrownName& name, uint32_t number, size_t i) {
  IdentifierTable& table = at.table;
  if (4 * (table.grown_entries.size() + 1) > 3 * table.grown_index.size()) {
    rebuild_grown_index(table, 2 * table.grown_index.size());
    i = grown_slot_for(table, name);
  }
  add_new_identifier(at, table.grown_entries.emplace_back(), name.text());
  table.grown_index[i] = {name.prefix, static_cast<uint32_t>(table.grown_entries.size()),
                          at.place.definition ? 0 : number};
}

// A word of the grown table at its place. A known name's word reads and
// writes its index slot only (its entry too after "#define").
void record_grown(IdentifierTable& table, WordPlace& place, int& identifier_count, const RunSettings& settings,
                  const GrownName& name) {
  uint32_t number = settings.include_line_numbers ? place_number(table, place) : 0;
  size_t i = grown_slot_from_home(table, name);
  GrownSlot& slot = table.grown_index[i];
  if (slot.entry_plus_one == 0) {
    add_grown_identifier({table, place, identifier_count, settings}, name, number, i);
    return;
  }
  if (place.after_define) table.grown_entries[slot.entry_plus_one - 1].kind = IdentifierKind::Defined;
  if (!settings.include_line_numbers || slot.last_place == number) return;
  append_occurrence(table, slot.entry_plus_one - 1, place);
  slot.last_place = place.definition ? 0 : number;
}

// The word's entry in the fixed table while it has a slot for it, else in
// the grown one; key may be null.
void record_word(const Recording& at, std::string_view word, const WordKey* key) {
  with_memory_error(at.settings, [&] {
    IdentifierTable& table = at.table;
    if (!table.grown) {
      int home = key ? hash_word_key(*key) : hash_name(word);
      int slot = probe_for(table, word, home, key);
      if (slot >= 0) {
        record_in(at, table.slots[slot], word);
        return;
      }
      grow_table(table, at.place);
    }
    record_grown(at.table, at.place, at.identifier_count, at.settings, grown_name(word, key));
  });
}

// The grown table records the word later, with the next ones; its index
// slot is fetched now, so that it is at hand by then.
void keep_pending(IdentifierTable& table, const WordPlace& place, std::string_view word, const WordKey* key) {
  PendingWord& pending = table.pending[table.pending_count++];
  pending.place = place;
  set_grown_name(pending.name, word, key);
  __builtin_prefetch(&table.grown_index[pending.name.hash & table.grown_mask]);
}

// The fixed table records each word as it comes.
[[gnu::noinline]] void record_at_once(IdentifierTable& table, ScanState& scan, const RunSettings& settings,
                                      std::string_view word, const WordKey* key) {
  WordPlace place = place_of(scan);
  record_word({table, place, scan.identifier_count, settings}, word, key);
  scan.after_define = place.after_define;
}

// Kept small, so that it is made part of the scan's own loop: the fixed
// table's recording and the recording of the waiting words are calls.
[[gnu::always_inline]] inline void record_at_scan_place(IdentifierTable& table, ScanState& scan,
                                                        const RunSettings& settings, std::string_view word,
                                                        const WordKey* key) {
  if (!table.grown) {
    record_at_once(table, scan, settings, word, key);
    return;
  }
  keep_pending(table, place_of(scan), word, key);
  if (table.pending_count == kPendingWords) record_pending_words(table, scan, settings);
}

}  // namespace

int find_slot(const IdentifierTable& table, std::string_view name) {
  return probe_for(table, name, hash_name(name), nullptr);
}

const IdentifierEntry* find_identifier(const IdentifierTable& table, std::string_view name) {
  if (table.grown) {
    uint32_t e = table.grown_index[grown_slot_for(table, grown_name(name, nullptr))].entry_plus_one;
    return e != 0 ? &table.grown_entries[e - 1] : nullptr;
  }
  int slot = find_slot(table, name);
  return slot >= 0 && table.slots[slot].name ? &table.slots[slot] : nullptr;
}

void record_identifier(IdentifierTable& table, ScanState& scan, const RunSettings& settings, std::string_view word) {
  record_at_scan_place(table, scan, settings, word, nullptr);
}

void record_identifier(IdentifierTable& table, ScanState& scan, const RunSettings& settings, std::string_view word,
                       const WordKey& key) {
  record_at_scan_place(table, scan, settings, word, &key);
}

[[gnu::noinline]] void record_pending_words(IdentifierTable& table, ScanState& scan, const RunSettings& settings) {
  std::span<PendingWord> words(table.pending.data(), table.pending_count);
  table.pending_count = 0;
  with_memory_error(settings, [&] {
    for (PendingWord& w : words) record_grown(table, w.place, scan.identifier_count, settings, w.name);
  });
}

int compare_names(const char* x, const char* y, bool case_sensitive_sort) {
  for (;; ++x, ++y) {
    int cx = static_cast<uint8_t>(*x);
    int cy = static_cast<uint8_t>(*y);
    if (!case_sensitive_sort) {
      cx = upper(cx);
      cy = upper(cy);
    }
    if (cx != cy) return cx - cy;
    if (cx == 0) return 0;
  }
}

int compare_entries(const IdentifierTable& table, int a, int b, bool case_sensitive_sort) {
  const char* x = table.slots[a].name;
  const char* y = table.slots[b].name;
  if (!x) return -1;
  if (!y) return 1;
  return compare_names(x, y, case_sensitive_sort);
}

namespace {

// Runs the check every kSortStepsPerCheck steps.
struct CheckEvery {
  const platform::WorkCheck& check;
  int steps = 0;
  void step(int n = 1) {
    steps += n;
    while (steps >= kSortStepsPerCheck) {
      steps -= kSortStepsPerCheck;
      check();
    }
  }
};

// The used slots, one bit each, as the Shell sort moves the entries.
class UsedSlots {
 public:
  explicit UsedSlots(const IdentifierTable& table) {
    for (int i = 0; i < kTableSlots; ++i)
      if (table.slots[i].name) words_[i / 64] |= uint64_t{1} << (i % 64);
  }
  // The first used slot from slot on; kTableSlots when there is none.
  int next_from(int slot) const {
    for (int w = slot / 64; w < kWords; ++w) {
      uint64_t bits = words_[w] & (w == slot / 64 ? ~uint64_t{0} << (slot % 64) : ~uint64_t{0});
      if (bits) return w * 64 + std::countr_zero(bits);
    }
    return kTableSlots;
  }
  void swap(int a, int b) {
    bool used_a = test(a), used_b = test(b);
    set(a, used_b);
    set(b, used_a);
  }

 private:
  static constexpr int kWords = (kTableSlots + 63) / 64;
  bool test(int slot) const { return words_[slot / 64] >> (slot % 64) & 1; }
  void set(int slot, bool used) {
    uint64_t bit = uint64_t{1} << (slot % 64);
    words_[slot / 64] = used ? words_[slot / 64] | bit : words_[slot / 64] & ~bit;
  }
  std::array<uint64_t, kWords> words_{};
};

// For each i the inner loop starts at j = i - gap and stops at once when
// slot j is empty (an empty slot compares negative), so only the i whose
// slot i - gap is used are taken, found in the used slots as the sort
// moves them: the same steps and so the same order, at a cost that grows
// with the slots in use. A step passed over counts as the one comparison
// it would have taken, so the check runs as often as with every step taken.
void shell_sort_slots(IdentifierTable& table, bool case_sensitive_sort, CheckEvery& every) {
  UsedSlots used(table);
  for (int gap = kTableSlots / 2; gap > 0; gap /= 2) {
    int counted = 0;  // the steps of this gap counted so far, one per first slot
    for (int first = used.next_from(0); first + gap < kTableSlots; first = used.next_from(first + 1)) {
      every.step(first - counted);
      counted = first + 1;
      for (int j = first; j >= 0; j -= gap) {
        every.step();
        if (compare_entries(table, j, j + gap, case_sensitive_sort) < 0) break;
        std::swap(table.slots[j], table.slots[j + gap]);
        used.swap(j, j + gap);
      }
    }
    every.step(kTableSlots - gap - counted);
  }
}

// The first 24 bytes of a name as compare_names reads them (zeros after
// its end), the first one highest: keys compare as their names begin.
// Where a-z read as A-Z, lower_case has a bit for each of the first bytes
// of a name shorter than that, the first one highest, set where it is a-z:
// two names whose words are equal then differ only in case, and these bits
// order them as their bytes do (A-Z come before a-z). Where keys are
// equal in all, the names themselves decide.
struct SortKey {
  std::array<uint64_t, 3> words;
  uint32_t entry;
  uint32_t lower_case;
  bool operator==(const SortKey& other) const { return words == other.words && lower_case == other.lower_case; }
};
constexpr size_t kSortKeyBytes = 24;

// 0x80 in each of the eight bytes that is a-z.
uint64_t lower_case_bytes(uint64_t bytes) {
  constexpr uint64_t kEach = 0x0101010101010101ull;
  uint64_t low7 = bytes & 0x7F * kEach;
  uint64_t from_a = low7 + (0x80 - 'a') * kEach;      // high bit: 'a' or more
  uint64_t past_z = low7 + (0x80 - 'z' - 1) * kEach;  // high bit: past 'z'
  return from_a & ~past_z & ~bytes & 0x80 * kEach;
}

// The high bits of the eight bytes as eight bits, the first byte's highest.
uint32_t high_bits(uint64_t bytes) { return static_cast<uint32_t>(((bytes >> 7) * 0x8040201008040201ull) >> 56); }

// A name the table copied is read eight bytes at a time: from each of its
// bytes, its zero included, 16 bytes can be read.
SortKey copied_name_key(const IdentifierEntry& entry, bool case_sensitive_sort, uint32_t index) {
  SortKey key{{}, index, 0};
  uint32_t lower_case = 0;
  for (size_t w = 0; w < key.words.size() && 8 * w < entry.name_length; ++w) {
    size_t offset = 8 * w;
    uint64_t bytes = load_word(entry.name + offset);
    if (size_t n = entry.name_length - offset; n < 8) bytes &= (uint64_t{1} << (8 * n)) - 1;
    if (!case_sensitive_sort) {
      uint64_t lower = lower_case_bytes(bytes);
      bytes -= lower >> 2;
      lower_case |= high_bits(lower) << (24 - 8 * w);
    }
    key.words[w] = __builtin_bswap64(bytes);
  }
  if (!case_sensitive_sort && entry.name_length < kSortKeyBytes) key.lower_case = lower_case;
  return key;
}

// Any other name (one too long for its length to be kept) byte by byte,
// with no lower_case: equal keys leave it to the names.
SortKey sort_key(const IdentifierEntry& entry, bool case_sensitive_sort, uint32_t index) {
  if (entry.name_length != 0) return copied_name_key(entry, case_sensitive_sort, index);
  SortKey key{{}, index, 0};
  const char* name = entry.name;
  for (uint64_t& word : key.words) {
    for (int i = 0; i < 8; ++i) {
      int c = static_cast<uint8_t>(*name);
      if (c != 0) ++name;
      word = word << 8 | static_cast<uint64_t>(case_sensitive_sort ? c : upper(c));
    }
  }
  return key;
}

// The keys in the order of their first words: a radix sort, least
// significant digit first, whose passes take no branch on the keys (the
// comparisons of a sort by comparison go either way at random). A pass in
// which every key has the same digit is left out.
void sort_by_first_words(std::vector<SortKey>& keys, CheckEvery& every) {
  constexpr int kDigitBits = 11;
  constexpr int kPasses = (64 + kDigitBits - 1) / kDigitBits;
  constexpr size_t kDigits = size_t{1} << kDigitBits;
  auto digit = [](const SortKey& key, int pass) { return (key.words[0] >> (kDigitBits * pass)) & (kDigits - 1); };
  std::vector<std::array<uint32_t, kDigits>> counts(kPasses);
  for (const SortKey& key : keys)
    for (int pass = 0; pass < kPasses; ++pass) ++counts[pass][digit(key, pass)];
  std::vector<SortKey> moved(keys.size());
  for (int pass = 0; pass < kPasses; ++pass) {
    std::array<uint32_t, kDigits>& places = counts[pass];
    if (std::find(places.begin(), places.end(), keys.size()) != places.end()) continue;
    uint32_t start = 0;
    for (uint32_t& place : places) start += std::exchange(place, start);
    for (const SortKey& key : keys) moved[places[digit(key, pass)]++] = key;
    keys.swap(moved);
    every.step(static_cast<int>(std::min<size_t>(keys.size(), INT32_MAX)));
  }
}

// By the names' first bytes, then compare_names; names that compare equal
// (differing only in case) by their bytes, so the order is total. The keys
// are made in the order of the entries, which is that of the name copies.
// The sort reads the keys alone: by their first words at once, then each
// run of equal first words by the rest of the keys; the few long names
// whose keys are equal are put in order afterwards, each run by itself.
void sort_grown_entries(IdentifierTable& table, bool case_sensitive_sort, CheckEvery& every) {
  set_grown_index(table, GrownIndex());
  std::vector<IdentifierEntry>& entries = table.grown_entries;
  std::vector<SortKey> keys(entries.size());
  for (size_t i = 0; i < entries.size(); ++i)
    keys[i] = sort_key(entries[i], case_sensitive_sort, static_cast<uint32_t>(i));
  sort_by_first_words(keys, every);
  // Keys whose first words are equal (names that begin alike) are put in
  // order by the rest of them.
  auto by_rest = [&](const SortKey& a, const SortKey& b) {
    every.step();
    if (a.words[1] != b.words[1]) return a.words[1] < b.words[1];
    if (a.words[2] != b.words[2]) return a.words[2] < b.words[2];
    return a.lower_case < b.lower_case;
  };
  for (auto run = keys.begin(); run != keys.end();) {
    auto run_end = std::find_if(run + 1, keys.end(), [&](const SortKey& k) { return k.words[0] != run->words[0]; });
    if (run_end - run > 1) std::sort(run, run_end, by_rest);
    run = run_end;
  }
  auto by_names = [&](const SortKey& a, const SortKey& b) {
    every.step();
    const char* x = entries[a.entry].name;
    const char* y = entries[b.entry].name;
    int order = compare_names(x, y, case_sensitive_sort);
    if (order == 0) order = compare_names(x, y, 1);
    return order < 0;
  };
  for (auto run = keys.begin(); run != keys.end();) {
    auto run_end = std::find_if(run + 1, keys.end(), [&](const SortKey& k) { return !(k == *run); });
    if (run_end - run > 1) std::sort(run, run_end, by_names);
    run = run_end;
  }
  // The keys give way to the sorted entries, so that these take the keys'
  // memory rather than new pages.
  static_assert(sizeof(SortKey) == sizeof(IdentifierEntry), "the sorted entries fit where the keys were");
  std::vector<uint32_t> order(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].entry;
  keys = std::vector<SortKey>();
  // The entries are gathered from far apart: each one is fetched a few
  // places before it is taken.
  constexpr size_t kEntryFetchAhead = 16;
  std::vector<IdentifierEntry> sorted;
  sorted.reserve(entries.size());
  for (size_t i = 0; i < order.size(); ++i) {
    if (i + kEntryFetchAhead < order.size()) __builtin_prefetch(&entries[order[i + kEntryFetchAhead]]);
    sorted.push_back(entries[order[i]]);
  }
  entries = std::move(sorted);
}

// The records in recording block i.
int recorded_in_block(const IdentifierTable& table, size_t i) {
  uint64_t before = static_cast<uint64_t>(i) * kRecordBlock;
  return static_cast<int>(std::min<uint64_t>(table.recorded_count - before, kRecordBlock));
}

// The ordinal of a record; far moves on to the next far record after a far
// one.
uint32_t ordinal_of(Record record, const FarRecord*& far) {
  return step_of(record) == kFarStep ? (far++)->ordinal : record & kRecordOrdinals;
}

// The grown table counts each name's occurrences only now, from the records.
void count_grown_occurrences(IdentifierTable& table, std::vector<uint32_t>& counts) {
  const FarRecord* far = table.far_records.data();
  for (size_t b = 0; b < table.recorded_blocks.size(); ++b) {
    const Record* block = table.recorded_blocks[b].get();
    for (int i = 0, n = recorded_in_block(table, b); i < n; ++i) ++counts[ordinal_of(block[i], far)];
  }
  for (IdentifierEntry& entry : table.grown_entries) entry.occurrence_count = counts[entry.ordinal];
}

// The places of the recorded files, each file's numbered on from the last
// line of the file before it. Throws std::bad_alloc when they would reach
// kDefinitionCode (2^31 lines, each file counted up to its last recorded
// line), which no code can hold: the run then ends on the memory error
// screen rather than report wrong lines.
void number_file_places(IdentifierTable& table) {
  end_file_records(table);
  table.file_places.clear();
  table.file_places.reserve(table.recorded_files.size());
  uint64_t before = 0;
  for (const FileRecords& file : table.recorded_files) {
    table.file_places.push_back({static_cast<uint32_t>(before), file.file});
    before += static_cast<uint32_t>(file.last_line);
  }
  if (before >= kDefinitionCode) throw std::bad_alloc();
  index_file_places(table, static_cast<uint32_t>(before));
}

// Each name's run of occurrences, in the names' sorted order: after the run
// before it where that segment has room for it, else from the start of the
// next segment, as many whole ones as it needs; next_place starts at each
// run's first place. Then the segments are taken, one block for each run
// of more than one.
void lay_out_runs(IdentifierTable& table, std::vector<uint32_t>& next_place) {
  uint64_t start = 0;
  std::vector<uint64_t> blocks;  // the segments of each block
  for (IdentifierEntry& entry : table.grown ? std::span(table.grown_entries) : std::span(table.slots)) {
    if (!entry.name) continue;
    const uint64_t count = entry.occurrence_count;
    if (count > 0) {
      uint64_t offset = start % kSegmentCodes;
      if (offset != 0 && offset + count > kSegmentCodes) start += kSegmentCodes - offset;
      if (start % kSegmentCodes == 0) blocks.push_back((count + kSegmentCodes - 1) / kSegmentCodes);
    }
    entry.first_occurrence = static_cast<uint32_t>(start);
    next_place[entry.ordinal] = static_cast<uint32_t>(start);
    start += count;
  }
  // Places are 32 bits.
  if (start > UINT32_MAX) throw std::bad_alloc();
  for (uint64_t whole : blocks) table.occurrences.take(whole);
}

// The recorded occurrences, in recording order, each coded by its place and
// moved to the next place of its name's run; the runs follow the names'
// sorted order, so the report reads them from the first to the last. Each
// block is released once moved.
void arrange_occurrences(IdentifierTable& table, CheckEvery& every) {
  std::vector<uint32_t> next_place(table.identifiers);
  if (table.grown) count_grown_occurrences(table, next_place);
  lay_out_runs(table, next_place);
  number_file_places(table);
  OccurrenceSegments& segments = table.occurrences;
  // The places of a block's records are found first, so that each one's
  // place can be fetched kPlaceFetchAhead records before it is written.
  constexpr int kPlaceFetchAhead = 32;
  std::vector<uint32_t> places(std::min<uint64_t>(table.recorded_count, kRecordBlock) + kPlaceFetchAhead);
  uint64_t moved = 0;  // records moved from the blocks already released
  size_t file = 0;     // in recorded_files
  int32_t line = 0;
  const FarRecord* far_ordinal = table.far_records.data();
  const FarRecord* far_line = far_ordinal;
  while (!table.recorded_blocks.empty()) {
    const Record* block = table.recorded_blocks.front().get();
    int n = recorded_in_block(table, 0);
    for (int i = 0; i < n; ++i) places[i] = next_place[ordinal_of(block[i], far_ordinal)]++;
    std::fill_n(places.begin() + n, kPlaceFetchAhead, places[0]);
    // The block's records a run at a time, each run of one file.
    const std::vector<FileRecords>& files = table.recorded_files;
    for (int i = 0; i < n;) {
      uint64_t at = moved + static_cast<uint64_t>(i);
      if (file + 1 < files.size() && files[file + 1].first_record <= at) {
        while (file + 1 < files.size() && files[file + 1].first_record <= at) ++file;
        line = 0;
      }
      uint64_t next_file = file + 1 < files.size() ? files[file + 1].first_record : UINT64_MAX;
      int run_end = static_cast<int>(std::min(next_file - moved, static_cast<uint64_t>(n)));
      const uint32_t before = table.file_places[file].before;
      for (; i < run_end; ++i) {
        __builtin_prefetch(segments.at(places[i + kPlaceFetchAhead]), 1);
        uint32_t step = step_of(block[i]);
        line = step == kFarStep ? (far_line++)->line : line + static_cast<int32_t>(step);
        *segments.at(places[i]) =
            (before + static_cast<uint32_t>(line)) | ((block[i] & kDefinitionMark) ? kDefinitionCode : 0);
      }
    }
    moved += static_cast<uint64_t>(n);
    table.recorded_count -= static_cast<uint64_t>(n);
    table.recorded_blocks.pop_front();
    every.check();
  }
  table.next_record = nullptr;
  table.records_end = nullptr;
  table.recorded_line = 0;
  table.far_records = {};
  table.recorded_files.clear();
  table.recorded_file = kNoRecordedFile;
}

}  // namespace

void sort_identifier_table(IdentifierTable& table, bool case_sensitive_sort, const platform::WorkCheck& check) {
  CheckEvery every{check};
  if (table.grown)
    sort_grown_entries(table, case_sensitive_sort, every);
  else
    shell_sort_slots(table, case_sensitive_sort, every);
  arrange_occurrences(table, every);
}

std::span<const IdentifierEntry> listed_entries(const IdentifierTable& table) {
  if (table.grown) return table.grown_entries;
  return table.slots;
}

std::string_view name_of(const IdentifierEntry& entry) {
  return entry.name_length ? std::string_view(entry.name, entry.name_length) : std::string_view(entry.name);
}

namespace {

constexpr int kPlaceStepBits = 6;  // 64 places a step

}  // namespace

void index_file_places(IdentifierTable& table, uint32_t last_place) {
  table.place_steps.assign((last_place >> kPlaceStepBits) + 1, 0);
  size_t file = 0;
  for (size_t step = 0; step < table.place_steps.size(); ++step) {
    auto first = static_cast<uint32_t>(step << kPlaceStepBits);
    while (file + 1 < table.file_places.size() && first > table.file_places[file + 1].before) ++file;
    table.place_steps[step] = static_cast<uint32_t>(file);
  }
}

size_t file_near_place(const IdentifierTable& table, uint32_t place) {
  return table.place_steps[place >> kPlaceStepBits];
}

size_t file_of_place(const IdentifierTable& table, uint32_t place) {
  const std::vector<FilePlaces>& files = table.file_places;
  size_t file = file_near_place(table, place);
  while (file + 1 < files.size() && place > files[file + 1].before) ++file;
  return file;
}

std::span<const OccurrenceCode> occurrences_of(const IdentifierTable& table, const IdentifierEntry& entry) {
  if (entry.occurrence_count == 0) return {};
  return std::span(table.occurrences.at(entry.first_occurrence), entry.occurrence_count);
}
