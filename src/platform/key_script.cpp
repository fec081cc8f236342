/*
 * Turns key-script text into BIOS keys, from a string or from a file read under a size and a time
 * limit. load_key_script first gets the whole text from read_whole_script, then hands it to
 * parse_key_script. The parser reports a failure as a byte offset with a name or an unclosed flag;
 * the loader turns that into a sentence, so it needs the text still at hand to count lines.
 */
#include "platform/key_script.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/text_format.h"

namespace platform {
namespace {

struct NamedKey {
  std::string_view name;
  BiosKey key;
};

// BIOS character and scan codes of the named keys.
constexpr std::array<NamedKey, 26> kNamedKeys = {{
    {"Enter", {13, 0x1C}}, {"Esc", {27, 0x01}}, {"Space", {32, 0x39}}, {"Tab", {9, 0x0F}},   {"Backspace", {8, 0x0E}},
    {"F1", {0, 0x3B}},     {"F2", {0, 0x3C}},   {"F3", {0, 0x3D}},     {"F4", {0, 0x3E}},    {"F5", {0, 0x3F}},
    {"F6", {0, 0x40}},     {"F7", {0, 0x41}},   {"F8", {0, 0x42}},     {"F9", {0, 0x43}},    {"F10", {0, 0x44}},
    {"Up", {0, 0x48}},     {"Down", {0, 0x50}}, {"Left", {0, 0x4B}},   {"Right", {0, 0x4D}}, {"PgUp", {0, 0x49}},
    {"PgDn", {0, 0x51}},   {"Home", {0, 0x47}}, {"End", {0, 0x4F}},    {"Ins", {0, 0x52}},   {"Del", {0, 0x53}},
    {"lt", {'<', 0x33}},
}};

// Names longer than this are quoted in part in error messages.
constexpr size_t kQuotedLength = 32;

std::string quoted(std::string_view text) {
  if (text.size() <= kQuotedLength) return std::string(text);
  return std::string(text.substr(0, kQuotedLength)) + "...";
}

// "line L, column C" (1-based) of a byte offset.
std::string line_and_column(std::string_view text, size_t offset) {
  size_t line = 1;
  size_t line_start = 0;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - line_start + 1);
}

std::string seconds_text(std::chrono::milliseconds time) {
  // %g drops trailing zeros: 200 ms reads "0.2" and 3000 ms reads "3".
  return format("%g", static_cast<double>(time.count()) / 1000.0);
}

std::string size_text(size_t bytes) {
  constexpr size_t kMegabyte = 1024 * 1024;
  if (bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
  return std::to_string(bytes) + " bytes";
}

// The whole file, or nothing with error saying why. Every read waits at
// most until the time is up, so a source that never ends, or never starts,
// is refused in time.
std::optional<std::string> read_whole_script(const std::string& path, const KeyScriptLimits& limits,
                                             std::string& error) {
  const std::string script_name = "the key script \"" + path + "\" (QUORLIN_KEYS)";
  // Non-blocking, so that opening a FIFO nobody writes to does not wait.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + script_name + ": " + std::strerror(errno);
    return std::nullopt;
  }
  constexpr size_t kChunk = 64 * 1024;
  auto chunk = std::make_unique_for_overwrite<char[]>(kChunk);
  // Set once for the whole read, so a source that trickles bytes cannot push the end back.
  const auto deadline = std::chrono::steady_clock::now() + limits.max_time;
  std::string script;
  bool ended = false;
  while (!ended) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd wait{fd, POLLIN, 0};
    // Polling has to come before reading: a non-blocking read of a FIFO without a writer returns
    // 0, which would pass for the end of the script. With less than a millisecond left, ready is 0
    // and the time counts as up.
    int ready = left.count() > 0 ? ::poll(&wait, 1, static_cast<int>(left.count())) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      error = script_name + " did not end within " + seconds_text(limits.max_time) + " seconds";
      break;
    }
    // A failed poll skips the read, so errno below still tells of the poll.
    ssize_t n = ready < 0 ? -1 : ::read(fd, chunk.get(), kChunk);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n < 0) {
      error = "cannot read " + script_name + ": " + std::strerror(errno);
      break;
    }
    // Checked before appending, so script never grows past max_bytes. With a limit of 10, ten
    // bytes pass and the eleventh is refused.
    if (script.size() + static_cast<size_t>(n) > limits.max_bytes) {
      error = script_name + " is larger than " + size_text(limits.max_bytes);
      break;
    }
    script.append(chunk.get(), static_cast<size_t>(n));
    // A read of 0 bytes is the one way to finish well; the error exits leave ended false, and both
    // paths reach the close below.
    ended = n == 0;
  }
  ::close(fd);
  if (!ended) return std::nullopt;
  return script;
}

}  // namespace

std::optional<BiosKey> named_key(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    // The match is exact, case included: "enter" is not a key.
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
      // A plain character carries scan code 0, unlike its named form: <lt> gives '<' with 0x33. A
      // ">" outside a name lands here too.
      keys.push_back(BiosKey{static_cast<uint8_t>(c), 0});
      continue;
    }
    // Stopping at line ends keeps a name on one line: in "<Ent\ner>" the search finds the "\n"
    // first, and the "<" counts as unclosed.
    size_t close = script.find_first_of(">\r\n", i + 1);
    if (close == std::string_view::npos || script[close] != '>') {
      error = KeyScriptError{"", i, true};
      return std::nullopt;
    }
    std::string_view name = script.substr(i + 1, close - i - 1);
    std::optional<BiosKey> key = named_key(name);
    if (!key) {
      // "<>" ends here with an empty name, so the unclosed flag, not the empty name, tells the two
      // errors apart.
      error = KeyScriptError{std::string(name), i};
      return std::nullopt;
    }
    keys.push_back(*key);
    // Leaves i on the ">"; the loop's own step moves past it.
    i = close;
  }
  return keys;
}

std::optional<std::vector<BiosKey>> load_key_script(const std::string& path, const KeyScriptLimits& limits,
                                                    std::string& error) {
  std::optional<std::string> script = read_whole_script(path, limits, error);
  if (!script) return std::nullopt;
  KeyScriptError script_error;
  auto keys = parse_key_script(*script, script_error);
  if (keys) return keys;
  std::string where = line_and_column(*script, script_error.position);
  if (script_error.unclosed) {
    error = "in the key script \"" + path + "\", < at " + where + " has no closing >";
  } else {
    error = "unknown key name <" + quoted(script_error.name) + "> in the key script \"" + path + "\" at " + where;
  }
  return std::nullopt;
}

}  // namespace platform
