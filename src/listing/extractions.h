// Extractions: up to ten line ranges asked for each source file, each
// written between a begin and an end comment line; the file is read from
// its start once per range.
#pragma once

#include <string>

#include "listing/listing_state.h"

// Asks for the ranges of the file just opened on the extraction screen; an
// empty entry ends the questions.
void ask_extractions(ListingState& listing, const ListingInputs& run);

// "10-20", "10:20" and "10 20": the digits before the first ":", "-" or
// blank, and after it (blanks skipped). Without a separator the entry names
// one line. A missing number reads as 0.
[[nodiscard]] ExtractionRange parse_extraction_entry(const std::string& text);

// What the line loop does after an extraction step.
enum class ExtractionOutcome {
  ListLine,   // the line goes on through the listing
  NextRange,  // the range is done: the file is read again from its start
  FileDone,   // no range is left: the file ends and the next one starts
};

// For every line read, after it is counted: begins and ends the current
// range at its lines.
[[nodiscard]] ExtractionOutcome extraction_step(ListingState& listing, const ListingInputs& run);

// At the end of the file: a range the end cut short gets its end comment,
// a range never reached is passed over, and the file is read again for the
// next range (NextRange); FileDone when no range is left.
[[nodiscard]] ExtractionOutcome extraction_end_of_file(ListingState& listing);
