// Re-indentation of the listing: styles 1 and 2 indent each line anew by
// its nesting depth, tracked line by line from the braces and from the
// control keywords whose single-statement body stands on the next line.
// Style 0 writes lines as they are but keeps the depth for the outline.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "listing/listing_state.h"
#include "run/run_settings.h"

// "do" is listed but never starts a pending body.
constexpr std::array<std::string_view, 6> kControlKeywords = {"if", "else", "while", "do", "switch", "for"};

// Styles 1 and 2, a line whose first character is "{" or "}": the brace
// changes the depth before or after the line is written, by style; nothing
// else on the line is looked at. Writes the line only when it is written.
void brace_line_step(ListingState& listing, const RunSettings& settings);

// Every other line, and every line in style 0: writes it (when it is
// written), ends a pending body and scans the line (not in style 0 without
// outlines, which never shows the nesting state).
void plain_line_step(ListingState& listing, const RunSettings& settings);

// Updates nesting_level and pending_body from the braces and control
// keywords of line, skipping strings, character constants, comments and
// everything after a "#" or a "//".
void scan_line_keywords(ListingState& listing);

// Whether the statement a keyword controls stands on the line: from
// position (the character that ended the keyword) the parentheses balance
// back to 0 after a ")", and the first character after it other than a
// blank or a tab is not a line end or "/".
[[nodiscard]] bool controlled_statement_on_line(const std::string& line, size_t position);
