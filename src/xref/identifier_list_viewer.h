// The identifier list on the screen: written to the temporary list file in
// saved_directory and browsed in a full-screen window, or, when it cannot
// be shown whole, offered to be kept on disk.
#pragma once

#include "xref/report_inputs.h"

// Writes the identifier blocks (no header, no page breaks) to
// list_file_name, created new in saved_directory (the next free name of
// its series when another run has taken it since); releases the identifiers,
// their occurrences and the source names; then browses the list until F10,
// or runs the low-memory dialogue when it does not load whole. Deletes the
// list unless the user keeps it, and ends the program in saved_directory.
// When the list file cannot be created it ends at once, touching nothing.
[[noreturn]] void show_identifier_list(const ReportInputs& run);
