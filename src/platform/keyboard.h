// The BIOS keyboard buffer and where its keys come from: the key script
// first, then the host terminal. Waiting for a key blocks; it never spins.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace platform {

// A key as the BIOS keyboard service reports it.
struct BiosKey {
  uint8_t character = 0;
  uint8_t scan = 0;
  bool operator==(const BiosKey&) const = default;
};

// Thrown when the program waits for a key that no script and no terminal
// can give (a headless run whose key script is used up).
struct KeyScriptEnded {};

class Keyboard {
 public:
  bool has_key() const { return !buffer_.empty(); }
  BiosKey peek() const { return buffer_.front(); }  // only when has_key()
  BiosKey take();                                   // only when has_key()
  void push(BiosKey key) { buffer_.push_back(key); }

  // Keys typed like a person: one enters the buffer only when the program
  // waits and none is waiting.
  void set_script(std::vector<BiosKey> keys);
  bool script_used_up() const { return script_.empty(); }

  // The terminal: blocks until it has pushed at least one key; false when
  // there is no terminal to wait on.
  void set_host_wait(std::function<bool(Keyboard&)> wait) { host_wait_ = std::move(wait); }

  // Blocks until a key is waiting. Throws KeyScriptEnded when none can come.
  void wait();

 private:
  std::deque<BiosKey> buffer_;
  std::deque<BiosKey> script_;
  std::function<bool(Keyboard&)> host_wait_;
};

}  // namespace platform
