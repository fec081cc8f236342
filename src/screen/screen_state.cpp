#include "screen/screen_state.h"

namespace {
ScreenState state;
}

ScreenState& screen_state() { return state; }

void reset_screen_state() { state = ScreenState{}; }
