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

// A cleared screen with the message centred on row 10, the cursor at row 0,
// column 0; the program ends. The report's and the list's failures end so.
[[noreturn]] void end_with_closing_message(const std::string& message);
// The output OUTPUT FILE names could not be opened: "Couldn't open %s as the
// output file" centred on a cleared screen, the cursor at row 0, column 0,
// and the program ends. Shared with the source listing.
[[noreturn]] void end_cannot_open_output(const std::string& output_target);
// The same when writing to it failed (a full disk, a print command that
// stopped): "Couldn't write %s as the output file".
[[noreturn]] void end_cannot_write_output(const std::string& output_target);
