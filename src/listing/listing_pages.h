// The source listing: every file of the SourceFileList in order, to the
// screen, the printer or a file, with page headers and breaks, line
// numbers, the indentation styles, outlines, wrapping at the right margin
// and, with EXTRACTIONS on, only the chosen line ranges.
#pragma once

#include <string>

#include "driver/program_state.h"
#include "listing/listing_state.h"

// The whole listing. Upper-cases output_target and lowers a non-zero
// lines_per_page by one for the rest of the run. Returns with the output
// closed and the cursor shown; a file that the identifier report follows
// is left open in listing_file. Ends the program when the output or a
// source file cannot be opened.
void run_source_listing(ProgramState& state);

// Opens the next source file, writes its page header (printer; a file
// without extractions), resets the per-file state, asks for its ranges
// (extractions) and shows the progress; sets all_done after the last file.
void start_next_listing_file(ListingState& listing, const ProgramState& state);

// Closes the source at its end and writes the post form feed when chosen
// (not on the screen) and something of the file was written.
void end_listing_file(ListingState& listing, const ProgramState& state);

// Reads the next line of the source into line, ending in CR LF (a last line
// without a line end gets one); a CR inside the line becomes a blank; in
// style 0 each tab becomes listing_indent_level blanks, in styles 1 and 2
// the leading blanks and tabs are removed. Empty at the end of the file,
// with file_ended set.
void read_source_line(ListingState& listing, const RunSettings& settings);

// The date and time of the open source file as the dir listing shows them
// ("12-20-26   1:53a"), from the host's answer to its opening.
std::string file_date_text(const platform::InputFile& source);
