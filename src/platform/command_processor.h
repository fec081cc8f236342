// The layout of the built-in command processor's dir listing. The commands
// themselves are Dos::run_command (platform/dos.h).
#pragma once

#include <ctime>
#include <string>

#include "platform/dos.h"

namespace platform {

// One line of the dir listing for an entry, 39 columns without line end:
// name, extension, size or <DIR>, date and time.
std::string dir_line(const FoundEntry& entry);
// A file time as the dir listing shows it in its columns 23-38 (local
// time, "mm-dd-yy", a blank, "hh:mmx" right-aligned in 7): "12-20-26   1:53a".
std::string dir_date_time(std::time_t time);

}  // namespace platform
