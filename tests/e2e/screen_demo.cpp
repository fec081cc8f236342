// A small program of the test suite that exercises the screen layer on a
// real terminal: a window of the window kit with a field edited by
// edit_field, then the text file named by the first argument browsed in a
// window. Each key that ends the field is named on row 22; Enter or Esc
// goes on to the browse, and Esc leaves the browse and the program.
#include <string>

#include "platform/dos.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "screen/line_editor.h"
#include "screen/text_screen.h"
#include "screen/text_view.h"
#include "screen/window_kit.h"

namespace {

constexpr int kFieldLength = 20;

const char* key_name(KeyCode code) {
  switch (code) {
    case key::kEnter: return "Enter";
    case key::kEsc: return "Esc";
    case key::kF1: return "F1";
    case key::kF2: return "F2";
    case key::kF10: return "F10";
    case key::kUp: return "Up";
    case key::kPgUp: return "PgUp";
    case key::kDown: return "Down";
    case key::kPgDn: return "PgDn";
    default: return "?";
  }
}

std::string edit_name(const TextWindow& w) {
  int row = w.area_top() + 2;
  int column = w.area_left() + 8;
  std::string text;
  int length = 0;
  print_at(row, column, std::string(kFieldLength, ' '), 0x70);
  move_cursor(row, column);
  show_cursor();
  for (;;) {
    KeyCode ended_by = edit_field(text, length, row, column, kFieldLength, WhenFull::Stay, 0x70);
    std::string report = std::string("LAST KEY: ") + key_name(ended_by) + "  TEXT: [" + text + "]";
    print_at(22, 0, report + std::string(80 - report.size(), ' '), screen_colour());
    if (ended_by == key::kEnter || ended_by == key::kEsc) return text;
  }
}

void browse(const std::string& file_name) {
  TextView view;
  TextWindow w;
  define_window(w, 1, 2, 20, 76);
  w.view = &view;
  w.save_under = true;
  if (!init_text_view(view, file_name, 500, w.area_width()) || !load_text_view(view)) {
    print_at(23, 0, "CANNOT LOAD " + file_name, screen_colour());
    return;
  }
  browse_window(key::kEsc, w);
}

void demo(int argc, char** argv) {
  init_window_kit();
  clear_screen(screen_colour());
  print_centred(0, " QUORLIN SCREEN DEMO ", 80, screen_colour());
  TextWindow w;
  define_window(w, 4, 10, 8, 60);
  w.save_under = true;
  open_window(w);
  window_print_at(0, -1, "ENTER A NAME", w);
  window_print_at(2, 0, "NAME:", w);
  std::string name = edit_name(w);
  close_window(w);
  if (argc > 1) browse(platform::read_slashes_as_backslashes(argv[1]));
  clear_screen(7);
  print_at(0, 0, "DEMO ENDED, NAME: [" + name + "]", 7);
  move_cursor(1, 0);
  platform::end_program(0);
}

}  // namespace

int main(int argc, char** argv) {
  return platform::run_on_host([&] { demo(argc, argv); });
}
