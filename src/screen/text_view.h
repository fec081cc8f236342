// A text file loaded for browsing in a window.
#pragma once

#include <string>
#include <vector>

#include "screen/text_screen.h"
#include "screen/window_kit.h"

struct TextView {
  std::string file_name;  // a DOS path
  int line_limit = 0;
  int line_width = 0;
  std::vector<std::string> lines;
  int line_count() const { return static_cast<int>(lines.size()); }
};

// 1, or 0 when memory is short.
int init_text_view(TextView& v, const std::string& file_name, int line_limit, int line_width);
// A line ends at a line feed (a carriage return before it dropped); tabs stop
// every 8 columns; longer lines are cut at the width. 1 when the whole file
// is loaded; 0 when it cannot be opened, memory runs out or the line limit
// is reached first.
int load_text_view(TextView& v);
// Shows w's view (opening w if needed) until exit_key or F10; Up/Down one
// line, PgUp/PgDn one window, Home/End first/last line, Left/Right one
// column sideways; other keys ring the bell. With w.end_markers on, a marker
// line stands before the first line and after the last. Closes w before it
// returns.
void browse_window(KeyCode exit_key, TextWindow& w);
