// The source file list filled from the single command-line argument: a
// wildcard pattern, or a list file whose lines name files and patterns.
#pragma once

#include <string>

#include "driver/program_state.h"

// Fills the source file list from the argument and returns the number of
// names it holds. Ends the program with its message when the list file or
// a file it names cannot be opened.
int collect_from_argument(ProgramState& state, const std::string& argument);
