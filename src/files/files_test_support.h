// The fixture of the file-collection tests: a run's state on the temporary
// drive tree, started in a directory as the driver starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/program_driver.h"
#include "run/source_file_list.h"
#include "test_support.h"

// What the file collection fills and where its names are stored.
struct CollectedFiles {
  SourceFileList source_files;
  std::string saved_directory;
};

class FilesTest : public HeadlessTest {
 protected:
  CollectedFiles state;
  platform::Dos& dos() { return pc().dos; }
  const std::vector<std::string>& names() { return state.source_files.source_names; }

  // Starts in the directory with saved_directory set as the driver sets it.
  void start(std::string_view dos_directory) {
    start_in(dos_directory);
    state.saved_directory = current_saved_directory();
  }
};
