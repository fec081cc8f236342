/*
 * Formats into a stack buffer first, and a second time only for longer results.
 */
#include "platform/text_format.h"

#include <cstdio>

namespace platform {

std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  std::string text = vformat(pattern, args);
  va_end(args);
  return text;
}

std::string vformat(const char* pattern, va_list args) {
  // Most texts fit the buffer on the stack and are formatted once.
  char buffer[256];
  // The first vsnprintf uses up args, so the second pass needs its own copy.
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(buffer, sizeof buffer, pattern, args);
  std::string text;
  // 255 characters fit beside the terminating null; 256 take the second pass.
  if (length > 0 && static_cast<size_t>(length) < sizeof buffer) {
    text.assign(buffer, static_cast<size_t>(length));
  } else if (length > 0) {
    text.resize(static_cast<size_t>(length));
    std::vsnprintf(text.data(), text.size() + 1, pattern, again);
  }
  va_end(again);
  return text;
}

}  // namespace platform
