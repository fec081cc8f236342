// printf formatting into a string of the length the result takes.
#pragma once

#include <cstdarg>
#include <string>

namespace platform {

[[nodiscard]] std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
[[nodiscard]] std::string vformat(const char* pattern, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace platform
