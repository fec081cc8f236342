// A batch run: the run the options form would start with F10, started from
// the command line with --run. Nothing waits for a key; output meant for the
// screen goes to standard output; a screen that ends the run fails it.
#pragma once

#include "driver/command_line.h"
#include "driver/program_state.h"

// Collects the files of the file argument, checks the output and the
// extraction files before anything is written, then lists, scans, sorts
// and reports as the settings ask. Returns when the run is done; refusals
// (status 2) and failures (status 1) end the program with their message.
void run_batch(ProgramState& state, const CommandLine& line);
