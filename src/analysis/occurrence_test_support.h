// For tests: a name's occurrence codes read back as the report reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/identifier_table.h"

// An occurrence: its line, negative for a definition, and its file's index.
struct Occurrence {
  int32_t line;
  int32_t file;
};

inline std::vector<Occurrence> decoded_occurrences_of(const IdentifierTable& table, const IdentifierEntry& entry) {
  std::vector<Occurrence> out;
  for (OccurrenceCode code : occurrences_of(table, entry)) {
    uint32_t place = code & ~kDefinitionCode;
    const FilePlaces& file = table.file_places[file_of_place(table, place)];
    auto line = static_cast<int32_t>(place - file.before);
    out.push_back({code & kDefinitionCode ? -line : line, file.file});
  }
  return out;
}
