// The cross-reference report: to the printer or a file with a header, page
// breaks and form feeds, or handed to the identifier list viewer for the
// screen.
#pragma once

#include <cstdint>
#include <memory>

#include "analysis/identifier_table.h"
#include "platform/files.h"
#include "run/run_settings.h"
#include "run/source_file_list.h"
#include "xref/report_inputs.h"

// Writes the report to output_target, compared exactly: "SCREEN" hands over
// to show_identifier_list (never returns), "PRINTER" prints on PRN after
// the readiness prompt, anything else names a file, appended to after a
// listing (print_source_listing): listing_file when the listing left it
// open, else the file of that name; else created or emptied. Leaves the
// " *** FINISHED *** " screen standing and returns. Ends the program when
// the output cannot be opened or the user gives up on the printer.
void write_identifier_report(const ReportInputs& run, std::unique_ptr<platform::OutputFile> listing_file);

// The report as written once its output is open: the initial form feed
// when chosen, the header, the identifier blocks with page breaks and the
// trailing form feed when chosen. The header counts the source_files and
// their total_lines.
void write_report_text(platform::OutputFile& out, const IdentifierTable& table, const RunSettings& settings,
                       const SourceFileList& source_files, uint32_t total_lines);
