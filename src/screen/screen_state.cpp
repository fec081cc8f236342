/*
 * Keeps one ScreenState in the machine's std::any slot, created on demand.
 */
#include "screen/screen_state.h"

#include "platform/machine.h"

ScreenState& screen_state() {
  std::any& kept = platform::machine().screen_state;
  if (auto* state = std::any_cast<ScreenState>(&kept)) return *state;
  return kept.emplace<ScreenState>();
}
