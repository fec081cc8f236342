// Fixtures of the cross-reference tests: identifier tables filled by hand
// and an output stream whose bytes a test reads back.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analysis/identifier_table.h"
#include "driver/program_state.h"
#include "platform/files.h"
#include "test_support.h"
#include "xref/report_inputs.h"

// What the report and the list read of the run's records.
inline ReportInputs report_inputs(ProgramState& state) {
  return {state.settings,         state.table,           state.source_files,
          state.scan.total_lines, state.saved_directory, state.list_file_name};
}

// One recorded place: a file index and a line, negative for a definition.
struct Place {
  int file;
  int line;
};

// Stores name with its places in slot, in the table's own storage, as the
// scan and the sort would have left it.
inline void put_identifier(IdentifierTable& table, int slot, const std::string& name, IdentifierKind kind,
                           const std::vector<Place>& places) {
  auto copy = std::make_unique<char[]>(name.size() + 1 + kNameReadAhead);
  std::memcpy(copy.get(), name.c_str(), name.size() + 1);
  IdentifierEntry& entry = table.slots[slot];
  entry.name = copy.get();
  entry.name_length = name.size() <= UINT8_MAX ? static_cast<uint8_t>(name.size()) : 0;
  table.names.push_back(std::move(copy));
  entry.kind = kind;
  entry.ordinal = table.identifiers++;
  // Each run of places in one file gets places of its own after all
  // others, as a recorded file of the scan would.
  uint32_t top = 0;
  for (const IdentifierEntry& other : table.slots)
    if (other.name && &other != &entry)
      for (OccurrenceCode code : occurrences_of(table, other)) top = std::max(top, code & ~kDefinitionCode);
  // The codes start a segment of their own.
  OccurrenceSegments& segments = table.occurrences;
  entry.first_occurrence = static_cast<uint32_t>(segments.starts.size()) << kSegmentBits;
  entry.occurrence_count = static_cast<uint32_t>(places.size());
  if (!places.empty()) segments.take((places.size() + kSegmentCodes - 1) / kSegmentCodes);
  for (size_t k = 0; k < places.size(); ++k) {
    if (k == 0 || places[k].file != places[k - 1].file) {
      table.file_places.push_back({top, places[k].file});
      for (size_t run = k; run < places.size() && places[run].file == places[k].file; ++run)
        top = std::max(top, table.file_places.back().before + static_cast<uint32_t>(std::abs(places[run].line)));
    }
    uint32_t code = table.file_places.back().before + static_cast<uint32_t>(std::abs(places[k].line));
    *segments.at(entry.first_occurrence + static_cast<uint32_t>(k)) =
        places[k].line < 0 ? code | kDefinitionCode : code;
  }
  index_file_places(table, top);
}

// An OutputFile over a temporary host file; bytes() gives what was written.
class CapturedOutput {
 public:
  explicit CapturedOutput(platform::Translation translation = platform::Translation::Text)
      : stream_(std::tmpfile()), file_(std::make_unique<platform::OutputFile>(stream_, translation)) {}

  platform::OutputFile& file() { return *file_; }

  std::string bytes() {
    std::fflush(stream_);
    std::rewind(stream_);
    std::string out;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, stream_)) > 0) out.append(chunk, n);
    return out;
  }

 private:
  std::FILE* stream_;
  std::unique_ptr<platform::OutputFile> file_;
};
