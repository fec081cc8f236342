#include "platform/key_script.h"

#include <array>

namespace platform {
namespace {

struct NamedKey {
  std::string_view name;
  BiosKey key;
};

// BIOS character and scan codes of the named keys.
constexpr std::array<NamedKey, 26> kNamedKeys = {{
    {"Enter", {13, 0x1C}},    {"Esc", {27, 0x01}},      {"Space", {32, 0x39}},   {"Tab", {9, 0x0F}},
    {"Backspace", {8, 0x0E}}, {"F1", {0, 0x3B}},        {"F2", {0, 0x3C}},       {"F3", {0, 0x3D}},
    {"F4", {0, 0x3E}},        {"F5", {0, 0x3F}},        {"F6", {0, 0x40}},       {"F7", {0, 0x41}},
    {"F8", {0, 0x42}},        {"F9", {0, 0x43}},        {"F10", {0, 0x44}},      {"Up", {0, 0x48}},
    {"Down", {0, 0x50}},      {"Left", {0, 0x4B}},      {"Right", {0, 0x4D}},    {"PgUp", {0, 0x49}},
    {"PgDn", {0, 0x51}},      {"Home", {0, 0x47}},      {"End", {0, 0x4F}},      {"Ins", {0, 0x52}},
    {"Del", {0, 0x53}},       {"lt", {'<', 0x33}},
}};

}  // namespace

std::optional<BiosKey> named_key(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) return k.key;
  }
  return std::nullopt;
}

std::optional<std::vector<BiosKey>> parse_key_script(std::string_view script, KeyScriptError& error) {
  std::vector<BiosKey> keys;
  for (size_t i = 0; i < script.size(); ++i) {
    char c = script[i];
    if (c == '\n' || c == '\r') continue;
    if (c != '<') {
      keys.push_back(BiosKey{static_cast<uint8_t>(c), 0});
      continue;
    }
    size_t close = script.find('>', i + 1);
    std::string_view name = close == std::string_view::npos ? script.substr(i + 1) : script.substr(i + 1, close - i - 1);
    std::optional<BiosKey> key = close == std::string_view::npos ? std::nullopt : named_key(name);
    if (!key) {
      error = KeyScriptError{std::string(name), i};
      return std::nullopt;
    }
    keys.push_back(*key);
    i = close;
  }
  return keys;
}

}  // namespace platform
