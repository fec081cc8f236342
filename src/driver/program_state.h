// Everything the run shares between its subsystems, in one record a test can
// create fresh: the settings, the source files, the scan state, the
// identifier table and the driver's own records.
#pragma once

#include <memory>
#include <string>

#include "analysis/identifier_table.h"
#include "analysis/scanner.h"
#include "platform/files.h"
#include "run/preset_extractions.h"
#include "run/run_settings.h"
#include "run/scan_state.h"
#include "run/source_file_list.h"
#include "screen/window_kit.h"

struct ProgramState {
  RunSettings settings;
  SourceFileList source_files;
  ScanState scan;
  Scanner scanner;
  IdentifierTable table;
  // A backslash and the start directory of the default drive ("\WORK"),
  // empty in the root.
  std::string saved_directory;
  // The temporary identifier-list file, QZT10000.DAT to QZT10999.DAT.
  std::string list_file_name;
  // The listing's output file, left open for the report appended to it:
  // the two are one output, which replaces the file only once complete.
  std::unique_ptr<platform::OutputFile> listing_file;
  TextWindow status_window;
  // A batch run's extraction entries, asked at no prompt.
  PresetExtractions preset_extractions;
};
