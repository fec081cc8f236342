// DOS name rules applied to host names: letters and drives, case-insensitive
// comparison, the 8.3 test, short aliases NAME~N.EXT, and wildcard matching.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

bool is_letter(char c);  // A-Z or a-z
char upper_letter(char c);  // a-z in upper case, any other character as it is
bool equal_ignoring_case(std::string_view a, std::string_view b);
std::string upper_ascii(std::string_view text);
// True when the path starts with a drive: a letter and a colon.
bool has_drive(std::string_view path);

// True when the host name is already a DOS name: one to eight allowed
// characters, optionally a dot and one to three more.
bool fits_8_3(std::string_view name);

// The 8.3 name of each host name of one directory, in the same order:
// the name itself when it fits, else its alias NAME~N.EXT (first allowed
// characters of the name upper-cased, first three of the extension, N
// counting from 1 in byte order of the names sharing that stem, skipping
// numbers whose alias is already a name of the directory).
std::vector<std::string> short_names(const std::vector<std::string>& names);

// DOS wildcard matching, case-insensitive, on the whole name: "*" any run
// of characters, "?" one character. A pattern ending in ".*" also matches
// names without a dot ("*.*" matches every name), one ending in "." matches
// names without an extension.
bool wildcard_match(std::string_view pattern, std::string_view name);

bool has_wildcard_characters(std::string_view text);

}  // namespace platform
