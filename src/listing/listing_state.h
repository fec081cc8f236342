// The record of one source listing: the file being listed, the output and
// its page and line counts, the current line, and the state the
// re-indentation, the outlining and the extractions keep between lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "listing/listing_output.h"
#include "platform/files.h"
#include "run/preset_extractions.h"
#include "run/run_settings.h"
#include "run/source_file_list.h"

// What the listing reads of the run: the options, the files in order and a
// batch run's extraction entries.
struct ListingInputs {
  const RunSettings& settings;
  const SourceFileList& source_files;
  const PresetExtractions& preset_extractions;
};

// Lines start through end of a source file; a start of 0 ends the list.
struct ExtractionRange {
  int start = 0;
  int end = 0;
};

// Ranges asked for per file.
constexpr int kExtractionCount = 10;

struct ListingState {
  int file_number = -1;  // index in the SourceFileList; -1 before the first
  bool all_done = false;
  std::unique_ptr<platform::InputFile> source;  // null once closed
  ListingOutput output;
  OutputChannel output_kind = OutputChannel::Screen;
  int page_number = 1;      // runs on across files
  std::string page_header;  // " NAME  DATE" of the file that formed it last
  // Output lines of the current file (continuation lines and lines skipped
  // by extractions included) and the continuation lines among them; the
  // source line number is their difference.
  int physical_lines = 0;
  int wrapped_lines = 0;
  bool file_ended = false;
  // bytes_written of the output when the current file started (before its
  // header) and after the last page break or header (or at the file's start
  // when it has none): a page break follows only a page that holds
  // something, and the post form feed only a file of which something was
  // written.
  uint64_t written_at_file_start = 0;
  uint64_t written_at_page_start = 0;
  int column = 0;    // columns before the line's text on the current output line
  std::string line;  // the current source line, ending in CR LF

  // Re-indentation.
  int nesting_level = 0;      // may go below 0 on unbalanced braces
  bool pending_body = false;  // the line after a control statement is one level deeper
  size_t scan_position = 0;

  // Structure outlining.
  bool block_opened = false;
  bool block_closed = false;

  // Extractions.
  std::array<ExtractionRange, kExtractionCount> ranges{};
  int extraction_index = 0;
  bool inside_extraction = false;
  int message_row = 6;
};

// The state a file's lines start from: at its first line, outside every
// block and every extraction range.
inline void start_of_file_state(ListingState& listing) {
  listing.file_ended = false;
  listing.physical_lines = 0;
  listing.wrapped_lines = 0;
  listing.nesting_level = 0;
  listing.pending_body = false;
  listing.block_opened = false;
  listing.block_closed = false;
  listing.inside_extraction = false;
}

// The source line number of the current line, from 1.
[[nodiscard]] inline int source_line_number(const ListingState& listing) {
  return listing.physical_lines - listing.wrapped_lines;
}

// Whether the current line goes to the output: always without extractions,
// else only inside a range.
[[nodiscard]] inline bool line_is_written(const ListingState& listing, const RunSettings& settings) {
  return !settings.extractions || listing.inside_extraction;
}
