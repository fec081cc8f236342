#include "platform/key_decoder.h"

#include <charconv>
#include <optional>

#include "platform/key_script.h"

namespace platform {
namespace {

constexpr uint8_t kEscByte = 0x1B;
// Longer than any key sequence; a longer run is not a key and is dropped.
constexpr size_t kMaxSequence = 24;

std::optional<BiosKey> key(std::string_view name) { return named_key(name); }

// CSI sequences ending in "~": the first parameter names the key.
std::optional<BiosKey> tilde_key(int number) {
  switch (number) {
    case 1:
    case 7: return key("Home");
    case 2: return key("Ins");
    case 3: return key("Del");
    case 4:
    case 8: return key("End");
    case 5: return key("PgUp");
    case 6: return key("PgDn");
    case 11: return key("F1");
    case 12: return key("F2");
    case 13: return key("F3");
    case 14: return key("F4");
    case 15: return key("F5");
    case 17: return key("F6");
    case 18: return key("F7");
    case 19: return key("F8");
    case 20: return key("F9");
    case 21: return key("F10");
    default: return std::nullopt;
  }
}

// The final letter of CSI or SS3 sequences for cursor and function keys;
// "ESC [ 1 ; 5 A" (with modifiers) gives the same key as "ESC [ A".
std::optional<BiosKey> letter_key(char final) {
  switch (final) {
    case 'A': return key("Up");
    case 'B': return key("Down");
    case 'C': return key("Right");
    case 'D': return key("Left");
    case 'H': return key("Home");
    case 'F': return key("End");
    case 'P': return key("F1");
    case 'Q': return key("F2");
    case 'R': return key("F3");
    case 'S': return key("F4");
    case 'Z': return BiosKey{0, 0x0F};  // Shift-Tab
    default: return std::nullopt;
  }
}

// Keypad keys in application mode (SS3 sequences).
std::optional<BiosKey> keypad_key(char final) {
  if (final == 'M') return key("Enter");
  constexpr std::string_view kKeypad = "*+,-./0123456789";  // SS3 j .. y
  if (final >= 'j' && final <= 'y') return BiosKey{static_cast<uint8_t>(kKeypad[final - 'j']), 0};
  return std::nullopt;
}

std::optional<BiosKey> decode_csi(std::string_view body, char final) {
  // Private markers ("<", "=", ">", "?") and intermediates mark reports and
  // sequences that are not keys.
  for (char c : body) {
    if (!(c >= '0' && c <= '9') && c != ';') return std::nullopt;
  }
  if (final == '~') {
    int number = 0;
    std::from_chars(body.data(), body.data() + body.size(), number);
    return tilde_key(number);
  }
  return letter_key(final);
}

void push(std::vector<BiosKey>& keys, std::optional<BiosKey> k) {
  if (k) keys.push_back(*k);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Millis now, std::vector<BiosKey>& keys) {
  expire(now, keys);
  for (char c : bytes) decode_byte(static_cast<uint8_t>(c), keys);
  if (!sequence_.empty()) esc_time_ = now;
}

int KeyDecoder::wait_ms(Millis now) const {
  if (sequence_.empty()) return -1;
  Millis left = kEscDelay - (now - esc_time_);
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void KeyDecoder::expire(Millis now, std::vector<BiosKey>& keys) {
  if (sequence_.empty() || now - esc_time_ < kEscDelay) return;
  if (sequence_.size() == 1) push(keys, key("Esc"));
  sequence_.clear();
}

void KeyDecoder::decode_byte(uint8_t byte, std::vector<BiosKey>& keys) {
  if (!sequence_.empty()) {
    if (sequence_.size() == 1) {
      if (byte == '[' || byte == 'O') {
        sequence_ += static_cast<char>(byte);
      } else if (byte == kEscByte) {
        push(keys, key("Esc"));  // Esc pressed twice: the second may start a sequence
      } else {
        sequence_.clear();  // an Alt combination: no such key on the PC's buffer
      }
      return;
    }
    if (byte >= 0x20 && byte <= 0x7E && sequence_.size() < kMaxSequence) {
      sequence_ += static_cast<char>(byte);
      finish_sequence(keys);
      return;
    }
    // A control byte or an overlong run ends the sequence unfinished; the
    // byte is a key of its own.
    sequence_.clear();
  }
  if (utf8_left_ > 0 || byte >= 0x80) {
    skip_utf8(byte, keys);
    return;
  }
  switch (byte) {
    case kEscByte: sequence_.assign(1, static_cast<char>(kEscByte)); return;
    case '\r':
    case '\n': push(keys, key("Enter")); return;
    case '\t': push(keys, key("Tab")); return;
    case 0x7F:
    case 0x08: push(keys, key("Backspace")); return;
    case 0x00:
      keys.push_back(BiosKey{0, 0x03});  // Ctrl-2
      return;
    default: keys.push_back(BiosKey{byte, 0});
  }
}

// Called after each byte added to a sequence of three or more bytes.
void KeyDecoder::finish_sequence(std::vector<BiosKey>& keys) {
  char introducer = sequence_[1];
  char last = sequence_.back();
  std::string_view body = std::string_view(sequence_).substr(2, sequence_.size() - 3);
  if (introducer == '[' && sequence_.size() == 3 && last == '[') return;  // Linux console "ESC [ [ A"
  if (introducer == '[' && sequence_.size() == 4 && sequence_[2] == '[') {
    if (last >= 'A' && last <= 'E') push(keys, key(std::string("F") + static_cast<char>('1' + (last - 'A'))));
    sequence_.clear();
    return;
  }
  if (last >= 0x20 && last <= 0x3F) return;  // parameters go on
  if (introducer == '[') {
    push(keys, decode_csi(body, last));
  } else if (auto k = letter_key(last)) {
    push(keys, k);  // "ESC O P"; old xterms put modifiers before the letter
  } else if (body.empty()) {
    push(keys, keypad_key(last));
  }
  sequence_.clear();
}

// A character beyond ASCII is read whole and dropped: its code page 437 byte
// would give the key code of a key without a character ("─" is 0xC4, the
// code of F10).
void KeyDecoder::skip_utf8(uint8_t byte, std::vector<BiosKey>& keys) {
  if (utf8_left_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      --utf8_left_;
      return;
    }
    // A broken character is dropped; the byte starts afresh.
    utf8_left_ = 0;
    decode_byte(byte, keys);
    return;
  }
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8_left_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8_left_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8_left_ = 3;
  }
  // Stray continuation bytes and bytes that never start UTF-8 are dropped.
}

}  // namespace platform
