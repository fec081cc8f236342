#include "screen/text_view.h"

#include <algorithm>
#include <new>

#include "platform/machine.h"

namespace {

constexpr int kTabStop = 8;
constexpr const char* kTopMarker = "*** Top of text ***";
constexpr const char* kEndMarker = "*** End of text ***";

// Appends a byte of the file to a line being read: a tab moves on to the
// next tab stop, and nothing goes past the width.
void append_to_line(std::string& line, int character, int width) {
  if (character == '\t') {
    size_t stop = (line.size() / kTabStop + 1) * kTabStop;
    line.resize(std::min(stop, static_cast<size_t>(width)), ' ');
  } else if (static_cast<int>(line.size()) < width) {
    line += static_cast<char>(character);
  }
}

// Reads one line from the reading position: up to a line feed, a carriage
// return before it dropped (a lone one is part of the line), as shown. false
// at the end of the file with nothing read.
bool read_shown_line(platform::InputFile& file, std::string& line, int width) {
  line.clear();
  bool line_started = false;
  for (;;) {
    int c = file.read_byte();
    if (c == platform::kEndOfFile) return line_started;
    if (c == '\r') {
      int next = file.read_byte();
      if (next == '\n') {
        c = next;
      } else if (next != platform::kEndOfFile) {
        file.unread_byte();
      }
    }
    if (c == '\n') return true;
    append_to_line(line, c, width);
    line_started = true;
  }
}

// What browse_window shows: the view's lines, with the kit's marker lines
// before and after them when they are on.
class BrowsedText {
 public:
  BrowsedText(TextView* view, bool markers) : view_(view), markers_(markers) {}

  int count() const { return (view_ ? view_->line_count() : 0) + (markers_ ? 2 : 0); }
  std::string line(int index) const {
    if (markers_) {
      if (index == 0) return kTopMarker;
      if (index == count() - 1) return kEndMarker;
      --index;
    }
    return view_line(*view_, index);
  }
  int widest() const {
    int widest = view_ ? view_->widest : 0;
    if (markers_) widest = std::max(widest, static_cast<int>(std::string_view(kEndMarker).size()));
    return widest;
  }

 private:
  TextView* view_;
  bool markers_;
};

void show_text(const BrowsedText& text, int first_line, int first_column, TextWindow& w) {
  int width = w.area_width();
  for (int row = 0; row < w.area_height(); ++row) {
    std::string shown(width, ' ');
    int index = first_line + row;
    if (index < text.count()) {
      std::string text_line = text.line(index);
      std::string_view line = text_line;
      if (static_cast<int>(line.size()) > first_column) {
        line = line.substr(first_column, width);
        shown.replace(0, line.size(), line);
      }
    }
    window_print_at(row, 0, shown, w);
  }
}

}  // namespace

bool init_text_view(TextView& v, const std::string& file_name, int line_limit, int line_width) {
  try {
    v.file_name = file_name;
    v.line_starts.clear();
  } catch (const std::bad_alloc&) {
    return false;
  }
  v.file.reset();
  v.widest = 0;
  v.line_limit = line_limit;
  v.line_width = line_width;
  return true;
}

bool load_text_view(TextView& v) {
  v.line_starts.clear();
  v.widest = 0;
  try {
    v.file = platform::machine().dos.open_read(v.file_name, platform::LineEnds::Raw);
    if (!v.file) return false;
    std::string line;
    for (int64_t start = v.file->tell(); read_shown_line(*v.file, line, v.line_width); start = v.file->tell()) {
      if (v.line_count() >= v.line_limit) return false;
      v.line_starts.push_back(start);
      v.widest = std::max(v.widest, static_cast<int>(line.size()));
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

std::string view_line(TextView& v, int index) {
  v.file->seek(v.line_starts[static_cast<size_t>(index)]);
  // Room for the widest line shown, so that the line grows without moving.
  std::string line;
  line.reserve(static_cast<size_t>(v.line_width));
  read_shown_line(*v.file, line, v.line_width);
  return line;
}

void browse_window(KeyCode exit_key, TextWindow& w) {
  if (!w.is_open && !open_window(w)) return;
  const BrowsedText text(w.view, w.end_markers);
  const int height = w.area_height();
  const int last_top = std::max(text.count() - height, 0);
  const int last_column = std::max(text.widest() - w.area_width(), 0);
  int top = 0;
  int column = 0;
  for (;;) {
    show_text(text, top, column, w);
    KeyCode key = read_key();
    if (key == exit_key || key == key::kF10) break;
    switch (key) {
      case key::kUp: top = std::max(top - 1, 0); break;
      case key::kDown: top = std::min(top + 1, last_top); break;
      case key::kPgUp: top = std::max(top - height, 0); break;
      case key::kPgDn: top = std::min(top + height, last_top); break;
      case key::kHome: top = 0; break;
      case key::kEnd: top = last_top; break;
      case key::kLeft: column = std::max(column - 1, 0); break;
      case key::kRight: column = std::min(column + 1, last_column); break;
      default: ring_bell(); break;
    }
  }
  close_window(w);
}
