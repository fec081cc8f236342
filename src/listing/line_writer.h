// The listing's output lines: each counted, with the page break before it
// when one is due, and the text of a source line written with its
// continuations at the right margin.
#pragma once

#include <string>

#include "listing/listing_state.h"
#include "run/run_settings.h"

// "    Page:  N" and an empty line, after each page header.
[[nodiscard]] std::string page_number_text(int page_number);

// Counts one output line; starts a new page (form feed, header, page
// number) before it when one is due on the printer or a file, unless the
// page would hold nothing (nothing written since the last break or header,
// or since the file's start): then neither break nor page number follows.
void count_output_line(ListingState& listing, const RunSettings& settings);

// Writes the text of line from its start, after what column counts,
// wrapping at the right margin (0: no wrapping); the continuations start
// under the text.
void write_line_text(ListingState& listing, const RunSettings& settings);
