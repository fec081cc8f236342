#include "files/manual_file_entry.h"

#include <optional>
#include <string>

#include "files/directory_viewer.h"
#include "files/path_rules.h"
#include "form/help_screens.h"
#include "platform/dos_names.h"
#include "platform/machine.h"
#include "platform/text_format.h"
#include "screen/line_editor.h"
#include "screen/window_kit.h"

namespace {

constexpr int kEntryLines = 44;
constexpr int kEntryLength = 80;

void draw_entry_screen(TextWindow& window) {
  clear_screen(attr::kWhiteOnBlue);
  define_window(window, 1, 1, 23, 79);
  open_window(window);
  print_at(2, 3, "Enter all source files below.  Pressing <F2> displays a help screen", screen_colour());
  print_at(3, 3, "explaining the various methods possible for entering source files.", screen_colour());
  draw_box_separator(5, 1, 79, attr::kRedOnBlue);
  print_centred(23, " ESC/F10:RETURN TO DOS  F1:INPUT COMPLETED  F5:VIEW DIRECTORY ", 80, attr::kWhiteOnBlue);
}

// Where an entry line's prompt stands: lines 1-16 at rows 7-22 of column 3,
// the later ones at rows 7-22 of column 40, lines 33-44 over lines 17-28.
struct EntryPosition {
  int row = 6;
  int column = 3;
  void advance() {
    if (++row > 22) {
      row = 7;
      column = 40;
    }
  }
};

// What the entry lines fill and the rules they are tested by.
struct Entry {
  platform::Dos& dos;
  SourceFileList& files;
  const std::string& saved_directory;
};

// Why a typed entry is rejected.
enum class Rejection { FileCannotBeOpened, DirectoryMissing };

// Rings the bell and shows the error pop-up of a rejected entry until any
// key, then puts the screen below back.
void show_entry_error(Rejection rejection) {
  ring_bell();
  show_error_popup(rejection == Rejection::FileCannotBeOpened ? "FILE DOES NOT EXIST OR CANNOT BE OPENED."
                                                              : "SUBDIRECTORY DOES NOT EXIST.",
                   "PRESS ANY KEY TO CONTINUE...", MessageLines::Centred);
}

// Tests the typed text and adds it to the list; false, after the error
// pop-up, when it is rejected.
bool accept_entry(const Entry& entry, const std::string& typed) {
  std::string name = platform::read_slashes_as_backslashes(typed);
  if (platform::has_wildcard(name)) {
    std::optional<int> added = expand_pattern(entry.dos, entry.files, entry.saved_directory, name);
    if (!added) {
      show_entry_error(Rejection::DirectoryMissing);
      return false;
    }
    int row, column;
    read_cursor(row, column);
    print_at_tty(row, column, platform::format(" ( %d files )", *added), kCurrentAttr);
    return true;
  }
  if (!entry.dos.can_open_read(name)) {
    show_entry_error(Rejection::FileCannotBeOpened);
    return false;
  }
  entry.files.source_names.push_back(make_full_name(entry.dos, entry.saved_directory, name));
  return true;
}

// One entry line until an entry is accepted (true) or F1 finishes the
// input (false).
bool take_entry_line(const Entry& entry, int number, const EntryPosition& at) {
  std::string text;
  for (;;) {
    print_at(at.row, at.column, platform::format("#%2d -- ", number), kCurrentAttr);
    int row, column;
    read_cursor(row, column);

    wait_for_key();
    KeyCode key = peek_key();
    if (key == key::kEsc || key == key::kF10) {
      read_key();
      clear_screen(attr::kGreyOnBlack);
      move_cursor(0, 0);
      platform::end_program(0);
    }
    if (key == key::kF1) {
      read_key();
      return false;
    }
    if (key == key::kF5 || key == key::kF2) {
      read_key();
      if (key == key::kF5)
        view_directory(entry.dos, entry.saved_directory);
      else
        show_file_entry_help();
      continue;
    }

    // Whichever key ends the field, the text is taken as typed.
    int length = 0;
    edit_field(text, length, row, column, kEntryLength, WhenFull::Stay, attr::kLightBlueOnGrey);
    if (accept_entry(entry, text)) return true;
  }
}

}  // namespace

int enter_files_manually(platform::Dos& dos, SourceFileList& files, const std::string& saved_directory) {
  const Entry entry{dos, files, saved_directory};
  TextWindow window;
  draw_entry_screen(window);
  EntryPosition at;
  for (int number = 1; number <= kEntryLines; ++number) {
    at.advance();
    if (!take_entry_line(entry, number, at)) break;
  }
  return files.source_count();
}
