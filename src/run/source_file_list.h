// The source files of the run, in order. A file is identified everywhere
// by its index here.
#pragma once

#include <string>
#include <vector>

struct SourceFileList {
  // Drive-qualified full path names (C:\SRC\MAIN.C), upper-cased by the
  // driver once collected. Grows as needed.
  std::vector<std::string> source_names;
  int source_count() const { return static_cast<int>(source_names.size()); }
};
