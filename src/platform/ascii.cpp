/*
 * Works byte by byte through upper_letter or a plain range test, without the locale, so a text
 * keeps its length.
 */
#include "platform/ascii.h"

namespace platform {

void upper_case(std::string& text) {
  for (char& c : text) c = upper_letter(c);
}

void lower_case(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

std::string upper_ascii(std::string_view text) {
  std::string out(text);
  upper_case(out);
  return out;
}

// Texts of different length differ at once, which also keeps b[i] in range below.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper_letter(a[i]) != upper_letter(b[i])) return false;
  return true;
}

}  // namespace platform
