// A text file loaded for browsing in a window.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/files.h"
#include "screen/text_screen.h"
#include "screen/window_kit.h"

// The view holds where each line starts, not the lines: browsing reads the
// lines shown from the file, open while the view lives.
struct TextView {
  std::string file_name;  // a DOS path
  int line_limit = 0;
  int line_width = 0;
  std::deque<int64_t> line_starts;  // the position of each line in the file (no regrowth copies)
  int widest = 0;                   // the longest line as shown, at most line_width
  std::unique_ptr<platform::InputFile> file;
  int line_count() const { return static_cast<int>(line_starts.size()); }
};

// false when memory is short.
[[nodiscard]] bool init_text_view(TextView& v, const std::string& file_name, int line_limit, int line_width);
// A line ends at a line feed (a carriage return before it dropped); tabs stop
// every 8 columns; longer lines are cut at the width. true when the whole
// file is taken in; false when it cannot be opened, memory runs out or the
// line limit is reached first.
[[nodiscard]] bool load_text_view(TextView& v);
// Line index (from 0) of a loaded view as shown, read from the file.
[[nodiscard]] std::string view_line(TextView& v, int index);
// Shows w's view (opening w if needed) until exit_key or F10; Up/Down one
// line, PgUp/PgDn one window, Home/End first/last line, Left/Right one
// column sideways; other keys ring the bell. With w.end_markers on, a marker
// line stands before the first line and after the last. Closes w before it
// returns.
void browse_window(KeyCode exit_key, TextWindow& w);
