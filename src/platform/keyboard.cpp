/*
 * When the buffer is empty, wait moves one script key into it; with the script used up it calls
 * the host callback until a key arrives, else throws.
 */
#include "platform/keyboard.h"

namespace platform {

BiosKey Keyboard::take() {
  BiosKey key = buffer_.front();
  buffer_.pop_front();
  return key;
}

void Keyboard::set_script(std::vector<BiosKey> keys) { script_.assign(keys.begin(), keys.end()); }

void Keyboard::wait() {
  if (has_key()) return;
  if (!script_.empty()) {
    push(script_.front());
    script_.pop_front();
    return;
  }
  while (host_wait_ && !has_key()) {
    if (!host_wait_(*this)) break;
  }
  if (!has_key()) throw KeyScriptEnded{};
}

}  // namespace platform
