// The source listing: every file of the SourceFileList in order, to the
// screen, the printer or a file, with page headers and breaks, line
// numbers, the indentation styles, outlines, wrapping at the right margin
// and, with EXTRACTIONS on, only the chosen line ranges.
#pragma once

#include <memory>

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
