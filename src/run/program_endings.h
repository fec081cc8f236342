// The ways a run ends that several subsystems share: back to the directory
// the program started in, and the closing messages of an output that failed.
#pragma once

#include <string>

// Changes back to saved_directory (a backslash and the start directory of
// the default drive, "\WORK", or empty for the root).
void restore_directory(const std::string& saved_directory);
// restore_directory, then the screen cleared to attribute 7, the cursor at
// row 0, column 0, and the program ends.
[[noreturn]] void restore_directory_and_end(const std::string& saved_directory);

// A cleared screen with the message centred on row 10, the cursor at row 0,
// column 0; the program ends. The report's and the list's failures end so.
[[noreturn]] void end_with_closing_message(const std::string& message);
// The output OUTPUT FILE names could not be opened: "Couldn't open %s as the
// output file" centred on a cleared screen, the cursor at row 0, column 0,
// and the program ends. Shared by the report and the source listing.
[[noreturn]] void end_cannot_open_output(const std::string& output_target);
// The same when writing to it failed (a full disk, a print command that
// stopped): "Couldn't write %s as the output file".
[[noreturn]] void end_cannot_write_output(const std::string& output_target);
