// The cross-reference report: to the printer or a file with a header, page
// breaks and form feeds, or handed to the identifier list viewer for the
// screen.
#pragma once

#include <string>

#include "driver/program_state.h"
#include "platform/files.h"

// Writes the report to output_target, compared exactly: "SCREEN" hands over
// to show_identifier_list (never returns), "PRINTER" prints on PRN after
// the readiness prompt, anything else names a file, appended to after a
// listing (print_source_listing), else created or emptied. Leaves the
// " *** FINISHED *** " screen standing and returns. Ends the program when
// the output cannot be opened or the user gives up on the printer.
void write_identifier_report(ProgramState& state);

// The report as written once its output is open: the initial form feed
// when chosen, the header, the identifier blocks with page breaks and the
// trailing form feed when chosen.
void write_report_text(platform::OutputFile& out, const ProgramState& state);
