#include "listing/line_writer.h"

#include <string_view>

#include "listing/find_byte.h"

namespace {

constexpr size_t kLineDone = std::string::npos;

// Writes line from position on, counting n from 0 for this output line.
// Stops after the line end, or where n + column reaches a multiple of the
// right margin: then the position of the next character is returned for a
// continuation line.
size_t write_text_from(ListingState& listing, const RunSettings& settings, size_t position) {
  const std::string& line = listing.line;
  const char* const text = line.data();
  const char* const line_end = find_byte(text + position, find_byte(text + position, text + line.size(), '\r'), '\n');
  const size_t text_end = static_cast<size_t>(line_end - text);
  const int margin = settings.right_margin;
  if (margin != 0) {
    // The n that reaches the next multiple of the margin.
    const size_t wrap_at = position + static_cast<size_t>(margin - listing.column % margin);
    if (wrap_at <= text_end) {
      listing.output.write(std::string_view(line).substr(position, wrap_at - position));
      return wrap_at;
    }
  }
  listing.output.write(std::string_view(line).substr(position, text_end - position));
  listing.output.write("\n");
  return kLineDone;
}

// Ends the output line at the margin and writes the rest of the text on a
// continuation line, under the start of the text.
size_t continue_wrapped_line(ListingState& listing, const RunSettings& settings, size_t position) {
  listing.output.write("\n");
  count_output_line(listing, settings);
  ++listing.wrapped_lines;
  listing.output.write(std::string(listing.column, ' '));
  return write_text_from(listing, settings, position);
}

}  // namespace

std::string page_number_text(int page_number) { return "    Page:  " + std::to_string(page_number) + "\n\n"; }

void count_output_line(ListingState& listing, const RunSettings& settings) {
  ++listing.physical_lines;
  if (settings.lines_per_page != 0 && listing.output_kind != OutputChannel::Screen &&
      listing.physical_lines % settings.lines_per_page == 0 &&
      listing.output.bytes_written() != listing.written_at_page_start) {
    ++listing.page_number;
    listing.output.write("\f" + listing.page_header);
    listing.output.write(page_number_text(listing.page_number));
    listing.written_at_page_start = listing.output.bytes_written();
  }
}

void write_line_text(ListingState& listing, const RunSettings& settings) {
  size_t next = write_text_from(listing, settings, 0);
  while (next != kLineDone) next = continue_wrapped_line(listing, settings, next);
}
