// The status display of the identifier scan: the status window, where each
// file adds "NAME : " and then its line count, and the two status rows below
// it with the files, identifiers and lines counted so far.
#pragma once

#include "driver/program_state.h"

// Clears the screen, hides the cursor, opens the status window (rows 0-22,
// columns 0-78, double border) and writes the status rows' labels.
void open_status_display(ProgramState& state);

// The end of the scan: closes the status window, clears rows 0-22 and shows
// " --- SORTING --- " boxed on row 10 above the status rows, which stay.
void show_sorting_screen(ProgramState& state);

// The end of a source file: its line count (current_line) after its name in
// the status window, with a note when its braces do not match, and the
// status line updated.
void show_file_end(ProgramState& state);

// The three values of the status line, at the end of every file: files
// finished, identifier_count and total_lines, with commas, black on cyan.
void update_status_line(const ProgramState& state);
