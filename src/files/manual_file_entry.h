// The entry screen shown when the program is started without an argument:
// numbered entry lines on which source file names and wildcard patterns are
// typed, each tested at once and added to the source file list, with the
// file-entry help on F2 and the directory viewer on F5.
#pragma once

#include <string>

#include "platform/dos.h"
#include "run/source_file_list.h"

// Shows the entry screen and fills the source file list in the order of
// entry; names without a directory are stored under saved_directory.
// Returns the number of names it holds when the user presses F1 at a prompt
// or after the 44th accepted entry line. Esc or F10 at a prompt clears the
// screen and ends the program with status 0.
[[nodiscard]] int enter_files_manually(platform::Dos& dos, SourceFileList& files, const std::string& saved_directory);
