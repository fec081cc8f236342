/*
 * Lists chosen line ranges of a source file, each between a begin and an end comment.
 * ask_extractions fills listing.ranges from the prompts or, in a batch run, from preset entries.
 * extraction_step then judges the current line and extraction_end_of_file the end of the source,
 * both by the range at extraction_index. When a range is finished the source is read again from
 * its start for the next one, until a range with start 0 or the end of the array gives FileDone.
 */
#include "listing/extractions.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "platform/batch_mode.h"
#include "screen/line_editor.h"
#include "screen/text_screen.h"

namespace {

constexpr int kEntryLength = 15;

// Digits up to the first non-digit; none gives 0. Too many digits give the
// largest line number.
int entry_number(std::string_view text) {
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Limiting inside the loop keeps the next multiplication within 64 bits, however many digits
    // follow.
    if (value > INT_MAX) value = INT_MAX;
  }
  return static_cast<int>(value);
}

bool range_left(const ListingState& listing) {
  // The index is tested first, as it equals kExtractionCount after the last range. A start of 0
  // ends the list, so an entry without a leading number also hides the ranges after it.
  return listing.extraction_index < kExtractionCount && listing.ranges[listing.extraction_index].start != 0;
}

const std::string& file_name(const ListingState& listing, const ListingInputs& run) {
  return run.source_files.source_names[listing.file_number];
}

void begin_extraction(ListingState& listing, const ListingInputs& run, const ExtractionRange& range) {
  const bool screen = listing.output_kind == OutputChannel::Screen;
  // With the listing itself on the screen, clearing or a progress message would damage it; both
  // are for other outputs.
  if (!screen) {
    clear_screen(attr::kWhiteOnBlue);
    move_cursor(0, 0);
  }
  listing.output.write("/* Begin extraction of << " + file_name(listing, run) + " >> lines " +
                       std::to_string(range.start) + " through " + std::to_string(range.end) + " */\n\n");
  if (screen) listing.output.write("\n");
  listing.inside_extraction = true;
  if (!screen) {
    print_at(listing.message_row, 3,
             "Extracting lines:  " + std::to_string(range.start) + " through " + std::to_string(range.end) + " to " +
                 run.settings.output_target,
             kCurrentAttr);
    ++listing.message_row;
  }
}

void end_extraction(ListingState& listing) {
  listing.output.write("/* end extraction */\n\n");
  if (listing.output_kind == OutputChannel::Screen) {
    clear_region(24, 0, 24, 79, screen_colour());
    press_space_prompt(24, attr::kWhiteOnBlue);
  }
}

// The next range is looked for from the file's start, with the state of a
// file's start.
void read_again_for_next_range(ListingState& listing) {
  // Starting over lets ranges overlap or come in any order: 40-50 followed by 10-45 gives both in
  // full.
  ++listing.extraction_index;
  listing.source->seek(0);
  start_of_file_state(listing);
}

// A batch run's entries for the file, as if typed at its prompt.
void take_preset_extractions(ListingState& listing, const ListingInputs& run) {
  const std::vector<std::string>& entries = run.preset_extractions.entries_for(file_name(listing, run));
  for (int k = 0; k < kExtractionCount; ++k) {
    // Slots beyond the entries are reset, so no range of the previous file remains; entries beyond
    // kExtractionCount are ignored.
    listing.ranges[k] = k < static_cast<int>(entries.size()) ? parse_extraction_entry(entries[k]) : ExtractionRange{};
  }
}

}  // namespace

void ask_extractions(ListingState& listing, const ListingInputs& run) {
  if (platform::batch_run()) {
    take_preset_extractions(listing, run);
    return;
  }
  clear_screen(attr::kWhiteOnBlue);
  show_cursor();
  print_at(2, 3, "Source file: " + file_name(listing, run) + " ", kCurrentAttr);
  for (int k = 0; k < kExtractionCount; ++k) {
    listing.ranges[k] = ExtractionRange{};
    print_at(5 + k, 3, "Extraction #" + std::to_string(k + 1) + ": ", kCurrentAttr);
    std::string entry;
    int length = 0;
    edit_field(entry, length, 5 + k, 19, kEntryLength, WhenFull::Stay, attr::kLightBlueOnGrey);
    // An empty entry ends the questions. Its slot was reset above, and range_left stops there, so
    // later slots need no clearing.
    if (entry.empty()) {
      clear_screen(attr::kWhiteOnBlue);
      return;
    }
    listing.ranges[k] = parse_extraction_entry(entry);
  }
}

ExtractionRange parse_extraction_entry(const std::string& text) {
  size_t separator = text.find_first_of(":- ");
  if (separator == std::string::npos) {
    int line = entry_number(text);
    return {line, line};
  }
  std::string_view rest = std::string_view(text).substr(separator + 1);
  // The min covers a text that ends at its separator, where the search finds nothing: 12- gives
  // start 12 and end 0.
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  return {entry_number(std::string_view(text).substr(0, separator)), entry_number(rest)};
}

ExtractionOutcome extraction_step(ListingState& listing, const ListingInputs& run) {
  if (!range_left(listing)) return ExtractionOutcome::FileDone;
  const ExtractionRange range = listing.ranges[listing.extraction_index];
  const int n = source_line_number(listing);
  if (n == range.start) begin_extraction(listing, run, range);
  // Only a range that has begun ends, so a range whose end lies below its
  // start still gets both comments.
  if (listing.inside_extraction && n > range.end) {
    end_extraction(listing);
    read_again_for_next_range(listing);
    return ExtractionOutcome::NextRange;
  }
  return ExtractionOutcome::ListLine;
}

ExtractionOutcome extraction_end_of_file(ListingState& listing) {
  if (!range_left(listing)) return ExtractionOutcome::FileDone;
  // A range that runs past the last line is closed here. One that starts beyond it has not begun,
  // so it gets neither comment.
  if (listing.inside_extraction) end_extraction(listing);
  read_again_for_next_range(listing);
  return ExtractionOutcome::NextRange;
}
