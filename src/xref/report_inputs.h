// What the identifier report and the identifier list read of the run.
#pragma once

#include <cstdint>
#include <string>

#include "analysis/identifier_table.h"
#include "run/run_settings.h"
#include "run/source_file_list.h"

struct ReportInputs {
  const RunSettings& settings;
  // The sorted table and the sources its occurrences name; the list for the
  // screen releases both once it is written.
  IdentifierTable& table;
  SourceFileList& source_files;
  uint32_t total_lines;  // of the files that are no headers
  // A backslash and the start directory of the default drive ("\WORK"),
  // empty in the root: where the list file goes and the run ends.
  const std::string& saved_directory;
  // The temporary list file; another name of its series when another run
  // has taken this one.
  std::string& list_file_name;
};
