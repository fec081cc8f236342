// The source listing: every file of the SourceFileList in order, to the
// screen, the printer or a file, with page headers and breaks, line
// numbers, the indentation styles, outlines, wrapping at the right margin
// and, with EXTRACTIONS on, only the chosen line ranges.
#pragma once

#include <memory>
#include <string>

#include "listing/listing_state.h"
#include "platform/files.h"
#include "run/preset_extractions.h"
#include "run/run_settings.h"
#include "run/source_file_list.h"

// The whole listing of source_files, with preset_extractions in a batch
// run. Upper-cases output_target and lowers a non-zero lines_per_page by
// one for the rest of the run. Returns with the cursor shown and the output
// closed, except a file that the identifier report follows: that one is
// returned open (null otherwise). Ends the program when the output or a
// source file cannot be opened.
[[nodiscard]] std::unique_ptr<platform::OutputFile> run_source_listing(RunSettings& settings,
                                                                       const SourceFileList& source_files,
                                                                       const PresetExtractions& preset_extractions);

// Reads the next line of the source into line, ending in CR LF (a last line
// without a line end gets one); a CR inside the line becomes a blank; in
// style 0 each tab becomes listing_indent_level blanks, in styles 1 and 2
// the leading blanks and tabs are removed. Empty at the end of the file,
// with file_ended set.
void read_source_line(ListingState& listing, const RunSettings& settings);

// The date and time of the open source file as the dir listing shows them
// ("12-20-26   1:53a"), from the host's answer to its opening.
[[nodiscard]] std::string file_date_text(const platform::InputFile& source);
