// Structure outlining: a bar for every enclosing level and a "+--" corner
// on each line that opens or closes a block, drawn after the line number
// and before the indentation.
#pragma once

#include "listing/listing_state.h"
#include "run/run_settings.h"

// Whether line opens a block: a "{" with no "}" after it on the line
// (single-quoted characters skipped). Sets block_opened at any "{".
[[nodiscard]] bool line_opens_block(ListingState& listing);

// Whether line closes a block: its first "}" (single-quoted characters
// skipped) when block_opened is clear; when it is set, clears it and
// answers no (the brace closes the block the line opened).
[[nodiscard]] bool line_closes_block(ListingState& listing);

// The bars and the corner of the current line, counted in column; nothing
// for a line outside the extraction ranges.
void draw_outline_prefix(ListingState& listing, const RunSettings& settings);

// The indentation of styles 1 and 2 with outlining on: none after a corner
// that opened a block, dashes up to a closing brace in style 2, else one
// level (two for a pending body) of blanks.
void write_outline_indentation(ListingState& listing, const RunSettings& settings);
