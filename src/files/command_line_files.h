// The source file list filled from the single command-line argument: a
// wildcard pattern, or a list file whose lines name files and patterns.
#pragma once

#include <string>
#include <vector>

#include "platform/dos.h"
#include "run/source_file_list.h"

// Fills the source file list from the argument and returns the number of
// names it holds; names without a directory are stored under
// saved_directory. Ends the program with its message when the list file or
// a file it names cannot be opened. A name a pattern finds is not tested:
// when found_by_pattern is given, each such name's place in
// files.source_names is added to it.
[[nodiscard]] int collect_from_argument(platform::Dos& dos, SourceFileList& files, const std::string& saved_directory,
                                        const std::string& argument, std::vector<size_t>* found_by_pattern = nullptr);
