// What the terminal type named by TERM can do, read from its terminfo entry
// without sending the terminal anything. Apart from terminal.cpp because
// ncurses' terminfo header names its capabilities as macros.
#pragma once

namespace platform {

// Whether the terminal on fd can move its cursor to any cell. A type
// without a terminfo entry passes: opening the screen refuses it.
bool terminal_can_address_cursor(int fd);

}  // namespace platform
