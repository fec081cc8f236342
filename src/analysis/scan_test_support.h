// For the scanner's tests: words read one at a time from a whole program
// state, ending each file as the driver's scan loop does.
#pragma once

#include <string>

#include "driver/program_driver.h"

// The scanner's next word of the current file; the empty word, once, with
// finish_source_file.
inline std::string next_source_word(ProgramState& state) {
  ScanState& scan = state.scan;
  const bool file_open = scan.current_file != nullptr;
  std::string word(next_word(state.scanner, scan, {state.source_files, state.saved_directory}));
  if (word.empty() && file_open) finish_source_file(state);
  return word;
}
