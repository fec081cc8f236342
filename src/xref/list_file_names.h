// The names of the temporary identifier-list file: QZT10000.DAT to
// QZT10999.DAT in the current directory.
#pragma once

#include <string>

// The first of QZT10000.DAT to QZT10999.DAT that does not exist in the
// current directory; QZT10999.DAT when all of them exist.
[[nodiscard]] std::string choose_list_file_name();
// The name after name in that series; empty after QZT10999.DAT.
[[nodiscard]] std::string next_list_file_name(const std::string& name);
