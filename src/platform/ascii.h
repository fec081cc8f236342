// The ASCII rules the system shares: letters and their case, and the
// characters of a C identifier. Bytes from 128 up are none of these and
// never change case.
#pragma once

#include <string>
#include <string_view>

namespace platform {

bool is_letter(char c);     // A-Z or a-z
char upper_letter(char c);  // a-z in upper case, any other character as it is
// In place; only the ASCII letters change.
void upper_case(std::string& text);
void lower_case(std::string& text);
std::string upper_ascii(std::string_view text);
bool equal_ignoring_case(std::string_view a, std::string_view b);

// A letter, a digit or "_"; c is a byte value (0-255).
bool is_identifier_character(int c);

}  // namespace platform
