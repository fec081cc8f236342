// The key script of a scripted run: each character is one key, <Name> a
// named key, <lt> the character "<"; line ends are ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace platform {

struct KeyScriptError {
  std::string name;  // the unknown name, without the angle brackets
  size_t position;   // 0-based byte offset of its "<"
};

// The BIOS key for a named key ("Enter", "F10", "PgDn" ...), if it has one.
std::optional<BiosKey> named_key(std::string_view name);

// Parses a script. On an unknown name, fills error and returns nothing.
std::optional<std::vector<BiosKey>> parse_key_script(std::string_view script, KeyScriptError& error);

}  // namespace platform
