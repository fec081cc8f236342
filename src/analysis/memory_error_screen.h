// The screen that ends the program when the identifier table is full or
// memory runs out.
#pragma once

#include "run/run_settings.h"

// Shows the memory error with the advice for the search mode, puts the
// cursor back (normal shape, row 0, column 0) and ends the program. The
// directory is not changed back; no key is awaited.
[[noreturn]] void show_memory_error(SearchMode search_mode);
