// Fixtures of the cross-reference tests: identifier tables filled by hand
// and an output stream whose bytes a test reads back.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analysis/identifier_table.h"
#include "platform/files.h"
#include "test_support.h"

// One recorded place: a file index and a line, negative for a definition.
struct Place {
  int file;
  int line;
};

// Stores name with its places in slot, in the table's own storage, as the
// scan would have left it.
inline void put_identifier(IdentifierTable& table, int slot, const std::string& name, IdentifierKind kind,
                           const std::vector<Place>& places) {
  auto copy = std::make_unique<char[]>(name.size() + 1);
  std::memcpy(copy.get(), name.c_str(), name.size() + 1);
  IdentifierEntry& entry = table.slots[slot];
  entry.name = copy.get();
  table.names.push_back(std::move(copy));
  entry.kind = kind;
  entry.occurrences = entry.last = nullptr;
  if (places.empty()) return;
  auto block = std::make_unique<Occurrence[]>(places.size());
  for (size_t i = 0; i < places.size(); ++i) {
    block[i].file = places[i].file;
    block[i].line = places[i].line;
    block[i].next = i + 1 < places.size() ? &block[i + 1] : nullptr;
  }
  entry.occurrences = &block[0];
  entry.last = &block[places.size() - 1];
  table.occurrence_blocks.push_back(std::move(block));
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

