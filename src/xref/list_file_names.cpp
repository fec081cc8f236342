/*
 * Finds a free name in a numbered series and steps to the next.
 */
#include "xref/list_file_names.h"

#include <cstdlib>

#include "platform/dos.h"
#include "platform/machine.h"

namespace {

constexpr int kFirstListNumber = 10000;
constexpr int kListNumberEnd = 11000;

std::string list_file_name(int n) { return "QZT" + std::to_string(n) + ".DAT"; }

}  // namespace

std::string choose_list_file_name() {
  std::string name;
  for (int n = kFirstListNumber; n < kListNumberEnd; ++n) {
    name = list_file_name(n);
    if (!platform::machine().dos.file_exists(name)) break;
  }
  return name;
}

std::string next_list_file_name(const std::string& name) {
  // atoi starts behind the three prefix letters, which name must have, and stops at the dot:
  // QZT10004.DAT gives 10005.
  int n = std::atoi(name.c_str() + 3) + 1;
  return n > kFirstListNumber && n < kListNumberEnd ? list_file_name(n) : "";
}
