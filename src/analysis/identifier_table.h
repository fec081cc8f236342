// The identifier table: 4001 slots of open addressing during the scan,
// sorted in place by name afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/work_check.h"

struct ProgramState;

constexpr int kTableSlots = 4001;
// Probes of a name's quadratic sequence before the table counts as full.
constexpr int kProbeLimit = 2000;

enum class IdentifierKind : int16_t { Function = 0, Variable = 1, Defined = 2 };

// One place an identifier was recorded. line is the line number in its
// file, negated for a definition (the definition mark).
// No member initialisers: the table takes records from blocks it does not
// clear first, and writes every field of each record it takes.
struct Occurrence {
  int32_t line;
  int32_t file;  // index in the SourceFileList
  Occurrence* next;
};

struct IdentifierEntry {
  const char* name = nullptr;  // null: the slot is empty
  IdentifierKind kind = IdentifierKind::Variable;
  // The length of name when the table made the copy (16 bytes can then be
  // read from it), 0 for a name put in place by other means.
  uint16_t name_length = 0;
  // During the scan: last->line, kept here so that the one-occurrence-per-
  // line test need not reach into the occurrence records.
  int32_t last_line = 0;
  Occurrence* occurrences = nullptr;  // first, in recording order; null without line numbers
  Occurrence* last = nullptr;         // the end of that list
};

static_assert(64 % sizeof(IdentifierEntry) == 0, "entries tile cache lines");

struct IdentifierTable {
  // On a cache-line boundary, so that no entry spans two lines.
  alignas(64) std::array<IdentifierEntry, kTableSlots> slots{};
  // Storage of the name copies and occurrence records, in blocks, released
  // together. New copies and records go into the free space of the newest
  // block of each kind.
  std::deque<std::unique_ptr<char[]>> names;
  std::deque<std::unique_ptr<Occurrence[]>> occurrence_blocks;
  char* free_name_space = nullptr;
  size_t name_space_left = 0;
  Occurrence* free_occurrences = nullptr;
  int occurrences_left_in_block = 0;
};

// Storage is taken from the heap this much at a time. A block of names has
// 16 bytes more after its end, so 16 bytes can be read from every name.
constexpr size_t kNameBlockBytes = 4096;
constexpr size_t kNameReadAhead = 16;
constexpr int kOccurrenceBlock = 4096;

// Empties all slots and releases every name copy and occurrence record.
void clear_identifier_table(IdentifierTable& table);

// The home slot 0-4000 of a name (16-bit arithmetic, last character first).
int hash_name(std::string_view name);
// hash_name of a name of at most 16 characters given as 16 bytes, zeros
// after the name (PaddedWord).
int hash_padded_name(const char* padded);

// The slot that holds the name or, for a new name, the empty slot it goes
// in; -1 when none of the 2000 probes finds one (the table is full).
int find_slot(const IdentifierTable& table, std::string_view name);

// Records a word the recognition accepted: a new name gets its kind from
// followed_by_paren and after_define (clearing after_define when it makes it
// Defined); a known one turns Defined after "#define". With line numbers,
// one occurrence per line and file. A full table or exhausted memory shows
// the memory error screen and ends the program.
void record_identifier(ProgramState& state, std::string_view word);
// The same for a word also given padded (16 bytes, zeros after it), as
// next_word leaves a short word: hashed and compared with no loop over its
// characters.
void record_identifier(ProgramState& state, std::string_view word, const char* padded);

// Negative, zero or positive: empty slots before used ones, names by
// unsigned bytes, a-z read as A-Z unless case_sensitive_sort is 1.
int compare_entries(const IdentifierTable& table, int a, int b, int case_sensitive_sort);

// Shell sort over all 4001 slots (gaps 2000, 1000, ... 1); equal entries are
// swapped too. Afterwards the used slots are the last identifier_count ones.
// Runs the check every kSortStepsPerCheck comparisons.
void sort_identifier_table(IdentifierTable& table, int case_sensitive_sort, const platform::WorkCheck& check);
constexpr int kSortStepsPerCheck = 4096;
