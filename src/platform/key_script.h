// The key script of a scripted run: each character is one key, <Name> a
// named key, <lt> the character "<"; line ends are ignored.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace platform {

struct KeyScriptError {
  std::string name;       // the unknown name, without the angle brackets
  size_t position;        // 0-based byte offset of its "<"
  bool unclosed = false;  // no ">" on the line of the "<": name is empty
};

// The BIOS key for a named key ("Enter", "F10", "PgDn" ...), if it has one.
std::optional<BiosKey> named_key(std::string_view name);

// Parses a script. On an unknown name, or a "<" with no ">" after it on its
// line, fills error and returns nothing.
std::optional<std::vector<BiosKey>> parse_key_script(std::string_view script, KeyScriptError& error);

// How much of a script file is read, and for how long, before it is
// refused: a script is read whole before the program starts, so one that
// never ends (a device, a FIFO nobody writes to) must not hold the start.
struct KeyScriptLimits {
  size_t max_bytes = 16 * 1024 * 1024;
  std::chrono::milliseconds max_time = std::chrono::seconds(3);
};

// The keys of the script file at path, read whole within the limits. On
// failure nothing, with error saying why in a sentence for the user (it
// quotes at most a few dozen characters of the script).
std::optional<std::vector<BiosKey>> load_key_script(const std::string& path, const KeyScriptLimits& limits,
                                                    std::string& error);

}  // namespace platform
