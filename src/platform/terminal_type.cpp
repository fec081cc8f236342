/*
 * Looks for a non-empty cup string in the terminfo entry.
 */
#include "platform/terminal_type.h"

#include <curses.h>
#include <term.h>

namespace platform {

bool terminal_can_address_cursor(int fd) {
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) return true;
  char* cup = tigetstr("cup");
  // Null means cup is absent, -1 not a string capability.
  bool can = cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup != '\0';
  del_curterm(cur_term);
  return can;
}

}  // namespace platform
