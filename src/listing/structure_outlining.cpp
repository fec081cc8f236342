#include "listing/structure_outlining.h"

#include <string>

namespace {

// The index of the next brace of kind from position, stopping at the line
// feed; a single quote skips to the next single quote. npos when none.
size_t find_brace(const std::string& line, size_t position, char kind) {
  // Quotes only hide braces: a line without one has none to find.
  if (line.find(kind, position) == std::string::npos) return std::string::npos;
  for (size_t i = position; i < line.size() && line[i] != '\n'; ++i) {
    if (line[i] == '\'') {
      size_t close = line.find_first_of("'\n", i + 1);
      if (close == std::string::npos || line[close] == '\n') return std::string::npos;
      i = close;
    } else if (line[i] == kind) {
      return i;
    }
  }
  return std::string::npos;
}

void write_counted(ListingState& listing, const std::string& text) {
  listing.output.write(text);
  listing.column += static_cast<int>(text.size());
}

}  // namespace

bool line_opens_block(ListingState& listing) {
  size_t open = find_brace(listing.line, 0, '{');
  if (open == std::string::npos) return false;
  listing.block_opened = true;
  return find_brace(listing.line, open + 1, '}') == std::string::npos;
}

bool line_closes_block(ListingState& listing) {
  if (find_brace(listing.line, 0, '}') == std::string::npos) return false;
  if (listing.block_opened) {
    listing.block_opened = false;
    return false;
  }
  return true;
}

void draw_outline_prefix(ListingState& listing, const RunSettings& settings) {
  if (!line_is_written(listing, settings)) return;
  // A line without braces neither opens nor closes a block.
  const bool braces = listing.line.find('{') != std::string::npos || listing.line.find('}') != std::string::npos;
  const int indent = settings.listing_indent_level;
  if (listing.nesting_level >= 1) {
    int bars = listing.pending_body ? listing.nesting_level - 1 : listing.nesting_level;
    if (braces && !line_opens_block(listing) && line_closes_block(listing)) --bars;
    // A bar and its blanks fill one level; at indentation level 0 the bar
    // stands alone.
    const std::string bar = "|" + std::string(indent > 1 ? indent - 1 : 0, ' ');
    for (int i = 0; i < bars; ++i) write_counted(listing, bar);
  }
  if (!braces) return;
  if (line_opens_block(listing)) {
    listing.block_opened = true;
    write_counted(listing, "+--");
    if (listing.line[0] == '{' && settings.indent_style == 2) {
      write_counted(listing, std::string(indent, '-'));
      if (listing.pending_body) {
        listing.pending_body = false;
        --listing.nesting_level;
      }
    }
  }
  if (line_closes_block(listing) && !listing.block_opened) {
    listing.block_closed = true;
    write_counted(listing, "+--");
  }
}

void write_outline_indentation(ListingState& listing, const RunSettings& settings) {
  const int indent = settings.listing_indent_level;
  if (listing.block_opened) {
    // The corner stands in the indentation's place.
    listing.block_opened = false;
  } else if (listing.block_closed && settings.indent_style == 2) {
    write_counted(listing, std::string(indent, '-'));
  } else if (!(listing.block_closed && settings.indent_style == 1)) {
    int units = listing.nesting_level >= 2 ? 1 : listing.nesting_level;
    if (listing.pending_body) ++units;
    if (units > 0) write_counted(listing, std::string(static_cast<size_t>(units) * indent, ' '));
  }
  listing.block_closed = false;
}
