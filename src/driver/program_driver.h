// The program's entry point and the driver's operations: file collection,
// options, listing, the identifier scan under its status display, the sort
// and the report. Every path ends the program through end_program.
#pragma once

#include <string>

#include "driver/program_state.h"
#include "driver/status_display.h"

// Runs the whole program on the command line's arguments (only the first
// is used; none shows the entry screen). The form starts on SCREEN and ALL
// IDENTIFIERS, or, given presets (the settings the command line's options
// set), on those and shows them. Never returns.
[[noreturn]] void run_program(ProgramState& state, int argc, char** argv, const RunSettings* presets = nullptr);

// The list-file name chosen and every source name upper-cased, once the
// files are collected.
void prepare_source_names(ProgramState& state);

// " --- SORTING --- " over the status display, and the table sorted.
void sort_identifiers(ProgramState& state);

// After the scanner's empty word: the file's end shown in the status
// display and the per-file state reset.
void finish_source_file(ProgramState& state);
// classify_word on the state's records.
void classify_source_word(ProgramState& state);

// Opens the next source file and names it in the status window; false
// after the last one. "Cannot open %s" ends the program.
bool open_next_source_file(ProgramState& state);

// The current directory of the current drive as saved_directory holds it:
// "\WORK", or empty in the root.
std::string current_saved_directory();

// Scans every source file from the first, records the identifiers, then
// sorts and reports. Memory that runs out on the way shows the memory error
// screen. Never returns.
[[noreturn]] void scan_source_files(ProgramState& state);
// The status display, then every source file scanned and its words recorded;
// returns after the last file has ended, before the sort.
void scan_all_files(ProgramState& state);
// scan_all_files, with the memory error screen when memory runs out.
void scan_identifiers(ProgramState& state);
