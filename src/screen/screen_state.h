// The screen layer's state: the current attribute, the line editor's insert
// mode with its indicator, and the window kit's start-up flag. One record,
// kept by the installed machine: a fresh machine is a fresh screen.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/video.h"
#include "screen/screen_vocabulary.h"

struct ScreenSpan {
  int offset = 0;       // byte offset of the first cell: row * 160 + column * 2
  int byte_length = 0;  // two bytes per cell
  std::vector<platform::Cell> cells;
};

// The line editor's " Ins " indicator while insert mode is on: the cells it
// covers as they were before it was drawn, and as it drew them.
struct InsertIndicator {
  ScreenSpan under;
  ScreenSpan drawn;
};

struct ScreenState {
  uint8_t current_attribute = attr::kGreyOnBlack;
  bool insert_mode = false;
  std::optional<InsertIndicator> insert_indicator;  // while insert mode is on
  bool window_kit_ready = false;
  // The display colours of the window kit's two palette entries, settled by
  // init_window_kit for the adapter present.
  uint8_t window_text_colour = attr::kWhiteOnBlue;
  uint8_t window_border_colour = attr::kRedOnBlue;
  // Where save_cursor parked the cursor from.
  int saved_cursor_row = 0;
  int saved_cursor_column = 0;
};

// The installed machine's screen state, fresh on its first use.
ScreenState& screen_state();
