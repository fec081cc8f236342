// The ASCII rules the system shares: letters and their case, and the
// characters of a C identifier. Bytes from 128 up are none of these and
// never change case.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Inline, as the name rules and the re-indentation test characters one at a time.
constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// a-z in upper case, any other character as it is.
constexpr char upper_letter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// In place; only the ASCII letters change.
void upper_case(std::string& text);
void lower_case(std::string& text);
std::string upper_ascii(std::string_view text);
bool equal_ignoring_case(std::string_view a, std::string_view b);

// A letter, a digit or "_"; c is a byte value (0-255).
constexpr bool is_identifier_character(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace platform
