// The identifier table: 4001 slots of open addressing during the scan,
// sorted in place by name afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

constexpr int kTableSlots = 4001;

enum class IdentifierKind : int16_t { Function = 0, Variable = 1, Defined = 2 };

// One place an identifier was recorded. line is the line number in its
// file, negated for a definition (the definition mark).
struct Occurrence {
  int32_t line = 0;
  int32_t file = 0;  // index in the SourceFileList
  Occurrence* next = nullptr;
};

struct IdentifierEntry {
  const char* name = nullptr;  // null: the slot is empty
  IdentifierKind kind = IdentifierKind::Variable;
  Occurrence* occurrences = nullptr;  // first, in recording order; null without line numbers
  Occurrence* last = nullptr;         // the end of that list
};

struct IdentifierTable {
  std::array<IdentifierEntry, kTableSlots> slots{};
  // Storage of the name copies and occurrence records, released together.
  std::deque<std::unique_ptr<char[]>> names;
  std::deque<std::unique_ptr<Occurrence[]>> occurrence_blocks;
  int occurrences_left_in_block = 0;
};
