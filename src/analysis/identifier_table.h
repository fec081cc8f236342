// The identifier table: 4001 slots of open addressing during the scan,
// sorted in place by name afterwards. A run whose names do not fit (a new
// name finds no slot among its 2000 probes) moves the table to a grown
// form of any size, hashed on the full width of the name and sorted in
// O(n log n).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/word_key.h"
#include "platform/large_memory.h"
#include "platform/work_check.h"
#include "run/run_settings.h"
#include "run/scan_state.h"

constexpr int kTableSlots = 4001;
// Probes of a name's quadratic sequence before the fixed table counts as full.
constexpr int kProbeLimit = 2000;

enum class IdentifierKind : int8_t { Function = 0, Variable = 1, Defined = 2 };

// After the sort, the occurrences of a name lie in one run of 32-bit codes
// (see OccurrenceSegments), in recording order: the place of each (see
// FilePlaces), and kDefinitionCode for a definition mark.
using OccurrenceCode = uint32_t;
constexpr OccurrenceCode kDefinitionCode = OccurrenceCode{1} << 31;

// The places of a recorded file: its line l is place before + l. The places
// of a file end where the next file's begin, and no place reaches
// kDefinitionCode.
struct FilePlaces {
  uint32_t before;
  int32_t file;  // index in the SourceFileList
};

// The scan records each occurrence as one 32-bit record, in recording order
// for all names: the ordinal of its name in the low kRecordOrdinalBits bits,
// above them the step from the line of the record before in the same file
// (from 0 for a file's first record), and kDefinitionMark for a definition.
// Most steps are 0 or a few lines. A step of kFarStep or more, or an ordinal
// past the record's bits, makes a far record: its step is kFarStep, its
// ordinal 0, and the table's far_records keeps its ordinal and line. The
// file is that of the table's recorded_files. So an occurrence takes 4 bytes
// until the sort.
using Record = uint32_t;
constexpr int kRecordOrdinalBits = 24;
constexpr Record kRecordOrdinals = (Record{1} << kRecordOrdinalBits) - 1;  // the ordinal's bits
constexpr uint32_t kFarStep = 127;                                         // the step's bits
constexpr Record kDefinitionMark = Record{1} << 31;

// The line step of a record; kFarStep for a far one.
inline uint32_t step_of(Record record) { return (record >> kRecordOrdinalBits) & kFarStep; }

struct FarRecord {
  uint32_t ordinal;
  int32_t line;
};

// The records of a file begin at first_record (counted over all blocks) and
// end where the next file's begin; last_line is the line of its last record,
// set once the next file's records begin (the last file's by the sort).
struct FileRecords {
  int32_t file;
  int32_t last_line;
  uint64_t first_record;
};

struct IdentifierEntry {
  const char* name = nullptr;  // null: the slot is empty
  IdentifierKind kind = IdentifierKind::Variable;
  // The length of name when the table made the copy (16 bytes can then be
  // read from it; a word keeps at most 159 characters), 0 for a longer name
  // or one put in place by other means.
  uint8_t name_length = 0;
  uint32_t ordinal = 0;  // the order in which the names were first recorded, from 0
  uint32_t occurrence_count = 0;
  // After the sort: where the name's occurrence codes start in the table's
  // occurrences, in recording order (so in file order, and within a file
  // in line order).
  uint32_t first_occurrence = 0;
  // The line and file of the last occurrence recorded, for the one-
  // occurrence-per-line-and-file test of the fixed table (the grown one
  // keeps its place in the name's index slot, and its occurrence count
  // only from the sort on).
  int32_t last_line = 0;
  int32_t last_file = 0;
};

static_assert(64 % sizeof(IdentifierEntry) == 0, "entries tile cache lines");
static_assert(sizeof(OccurrenceCode) == 4, "an occurrence takes 4 bytes after the sort (at most 12)");

// The first bytes of a name, zeros after it.
struct NamePrefix {
  std::array<uint64_t, 3> words{};
  bool operator==(const NamePrefix& other) const {
    return ((words[0] ^ other.words[0]) | (words[1] ^ other.words[1]) | (words[2] ^ other.words[2])) == 0;
  }
  const char* bytes() const { return reinterpret_cast<const char*>(words.data()); }
};
constexpr size_t kPrefixBytes = sizeof(NamePrefix);

// After the sort, the occurrence codes lie in segments of kSegmentCodes,
// each name's run in one segment, or in a run of whole segments of its own
// when it is longer than one. The segments are taken from the heap one at
// a time, so that they can take the memory the scan's index and the
// entries before the sort have left free rather than new pages of the
// host. Codes are counted over all segments: code i is code
// i % kSegmentCodes of segment i / kSegmentCodes.
constexpr int kSegmentBits = 18;
constexpr uint32_t kSegmentCodes = uint32_t{1} << kSegmentBits;
struct OccurrenceSegments {
  std::vector<std::unique_ptr<OccurrenceCode[]>> blocks;  // of one segment or more
  std::vector<OccurrenceCode*> starts;                    // of each segment
  OccurrenceCode* at(uint32_t i) const { return starts[i >> kSegmentBits] + (i & (kSegmentCodes - 1)); }
  // The next segments, whole of them in one block (not zeroed).
  void take(size_t whole) {
    blocks.push_back(std::make_unique_for_overwrite<OccurrenceCode[]>(whole * kSegmentCodes));
    for (size_t k = 0; k < whole; ++k) starts.push_back(blocks.back().get() + k * kSegmentCodes);
  }
};

// A slot of the grown table's index: all a word of a known name needs, so
// that recording it reads one slot and nothing else. The name's first bytes
// (a name shorter than kPrefixBytes is known by them alone); the place of
// its entry plus 1, which is its ordinal plus 1 (0: the slot is empty); and
// the numbered place (place_number) of its last occurrence, 0 when that was
// a definition: a word at that place is not recorded again.
struct alignas(32) GrownSlot {
  NamePrefix prefix;
  uint32_t entry_plus_one;
  uint32_t last_place;
};
using GrownIndex = std::vector<GrownSlot, platform::LargeAllocator<GrownSlot>>;

// Where a word was met, as its recording needs it: the scan's place and
// what the recognition knew of the word.
struct WordPlace {
  int32_t line;
  int32_t file;
  // Outside all braces of a non-header file after the file's first
  // definition line, and followed by "(".
  bool definition;
  bool followed_by_paren;
  bool after_define;
};

// A word as the grown table looks it up: its wide hash, its first bytes,
// and the whole of a name too long for them.
struct GrownName {
  uint64_t hash;
  NamePrefix prefix;
  uint8_t length;
  std::array<char, kWordLimit> long_chars;
  std::string_view text() const { return {length < kPrefixBytes ? prefix.bytes() : long_chars.data(), length}; }
};

// A word waiting to be recorded in the grown table, with its place. Whole
// cache lines each, so that a waiting word's address is a shift away.
struct alignas(64) PendingWord {
  WordPlace place;
  GrownName name;
};

// Words are recorded in the grown table this many at a time.
constexpr size_t kPendingWords = 16;

// recorded_file before any record: no file index, -1 (none yet) included.
constexpr int32_t kNoRecordedFile = INT32_MIN;

struct IdentifierTable {
  // On a cache-line boundary, so that no entry spans two lines.
  alignas(64) std::array<IdentifierEntry, kTableSlots> slots{};
  // Once a name has found no slot: every identifier is in grown_entries
  // (the slots are all empty), in the order of their ordinals, so that the
  // names met often, which come early, lie close together. grown_index finds
  // them: open addressing on the wide hash, a power of two of slots at most
  // three quarters in use. The sort puts the entries in order and releases
  // the index.
  bool grown = false;
  std::vector<IdentifierEntry> grown_entries;
  GrownIndex grown_index;
  size_t grown_mask = 0;  // grown_index.size() - 1, read by every word
  // The grown table numbers the places of a run, from 1: line l of a file is
  // place place_base + l, and each file's base is the last place numbered
  // before it, so that no two lines of the run share a number.
  int32_t numbered_file = -1;
  uint32_t place_base = 0;
  uint32_t last_numbered_place = 0;
  uint32_t identifiers = 0;  // names recorded; the next ordinal
  // Storage of the name copies, in blocks, released together. New copies
  // go into the free space of the newest block.
  std::deque<std::unique_ptr<char[]>> names;
  char* free_name_space = nullptr;
  size_t name_space_left = 0;
  // The records of the scan, in blocks of kRecordBlock, not zeroed (every
  // record is written when it is taken); the sort moves their occurrences
  // into occurrences, each name's in one run, the names in their sorted
  // order.
  std::deque<std::unique_ptr<Record[]>> recorded_blocks;
  // The next record of the newest block and the end of the block.
  Record* next_record = nullptr;
  Record* records_end = nullptr;
  int32_t recorded_line = 0;                // of the last record in its file
  int32_t recorded_file = kNoRecordedFile;  // the file of recorded_files.back()
  std::vector<FarRecord> far_records;
  uint64_t recorded_count = 0;
  std::vector<FileRecords> recorded_files;
  OccurrenceSegments occurrences;
  // After the sort: the places of the recorded files, in recording order,
  // and for each step of 64 places from 0 on, the file that holds the
  // first of them, so that a file is found in a few steps from there.
  std::vector<FilePlaces> file_places;
  std::vector<uint32_t> place_steps;
  // The grown table is far larger than the caches, so each word's lookup
  // waits for memory: the words are kept until kPendingWords of them have
  // come, each one's index slot fetched as it comes, and they are recorded
  // in order.
  std::array<PendingWord, kPendingWords> pending;
  size_t pending_count = 0;
};

// Storage is taken from the heap this much at a time. A block of names has
// 16 bytes more after its end, so 16 bytes can be read from every name.
constexpr size_t kNameBlockBytes = 4096;
constexpr size_t kNameReadAhead = 16;
constexpr int kRecordBlock = 16384;

// Empties all slots and releases every name copy and occurrence record.
void clear_identifier_table(IdentifierTable& table);

// The home slot 0-4000 of a name (16-bit arithmetic, last character first).
[[nodiscard]] int hash_name(std::string_view name);
// hash_name of a name of at most 16 characters given as its key.
[[nodiscard]] int hash_word_key(const WordKey& key);
// The grown table's hash: 64 bits over every byte of the name.
[[nodiscard]] uint64_t wide_hash(std::string_view name);
// wide_hash of a name of length characters, at most 16, given as its key.
[[nodiscard]] uint64_t wide_hash_word_key(const WordKey& key, size_t length);

// The slot of the fixed table that holds the name or, for a new name, the
// empty slot it goes in; -1 when none of the 2000 probes finds one.
[[nodiscard]] int find_slot(const IdentifierTable& table, std::string_view name);
// During the scan, the entry of a recorded name, in the fixed or the grown
// table; null when the name is not recorded.
[[nodiscard]] const IdentifierEntry* find_identifier(const IdentifierTable& table, std::string_view name);

// Records a word the recognition accepted at the scan's place: a new name
// gets its kind from followed_by_paren and after_define (clearing
// after_define when it makes it Defined); a known one turns Defined after
// "#define". With the settings' line numbers, one occurrence per line and
// file. A name that finds no slot grows the table; exhausted memory shows
// the memory error screen of the settings' search mode and ends the program.
void record_identifier(IdentifierTable& table, ScanState& scan, const RunSettings& settings, std::string_view word);
// The same for a word also given as its key, as next_word leaves a short
// word: hashed and compared with no loop over its characters.
void record_identifier(IdentifierTable& table, ScanState& scan, const RunSettings& settings, std::string_view word,
                       const WordKey& key);

// Records the words the grown table keeps waiting; the scan does this at
// the end of every file, before its counts are shown and before the sort.
void record_pending_words(IdentifierTable& table, ScanState& scan, const RunSettings& settings);

// Negative, zero or positive: names by unsigned bytes, a-z read as A-Z
// unless case_sensitive_sort.
[[nodiscard]] int compare_names(const char* x, const char* y, bool case_sensitive_sort);
// compare_names of two slots, empty slots before used ones.
[[nodiscard]] int compare_entries(const IdentifierTable& table, int a, int b, bool case_sensitive_sort);

// The fixed table: Shell sort over all 4001 slots (gaps 2000, 1000, ... 1);
// equal entries are swapped too, and afterwards the used slots are the last
// identifier_count ones. The grown table: its entries in compare_names
// order, names that compare equal in the order of their bytes (no word
// may be pending). Then each name's occurrences are put in one run. Throws std::bad_alloc when memory
// runs out for that. Runs the check every kSortStepsPerCheck comparisons.
void sort_identifier_table(IdentifierTable& table, bool case_sensitive_sort, const platform::WorkCheck& check);
constexpr int kSortStepsPerCheck = 4096;

// What the report walks after the sort: the slots, or the grown table's
// entries; empty ones are skipped.
[[nodiscard]] std::span<const IdentifierEntry> listed_entries(const IdentifierTable& table);
// The occurrence codes of an entry after the sort, in recording order.
[[nodiscard]] std::span<const OccurrenceCode> occurrences_of(const IdentifierTable& table,
                                                             const IdentifierEntry& entry);
// Makes place_steps for file_places, whose places end at last_place.
void index_file_places(IdentifierTable& table, uint32_t last_place);
// After the sort, the file (its index in file_places) that holds place.
[[nodiscard]] size_t file_of_place(const IdentifierTable& table, uint32_t place);
// After the sort, the file that holds the first place of place's step of
// 64 places: the one that holds place, or one before it.
[[nodiscard]] size_t file_near_place(const IdentifierTable& table, uint32_t place);
// The name of a used entry, its length known.
[[nodiscard]] std::string_view name_of(const IdentifierEntry& entry);
