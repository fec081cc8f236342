#include "xref/identifier_list_viewer.h"

#include <limits>
#include <memory>
#include <string>

#include "platform/dos.h"
#include "platform/machine.h"
#include "run/program_endings.h"
#include "screen/line_editor.h"
#include "screen/text_screen.h"
#include "screen/text_view.h"
#include "screen/window_kit.h"
#include "xref/identifier_block.h"
#include "xref/list_file_names.h"

namespace {

// The view holds only where each line starts: any length is shown.
constexpr int kListLineLimit = std::numeric_limits<int>::max();
constexpr int kListLineWidth = 79;
constexpr int kNameLength = 80;

platform::Dos& dos() { return platform::machine().dos; }

// The list file on disk from its creation while it is written, browsed or
// its fate decided; removed when the run is stopped from outside (a
// signal, a key script used up) before that decision. A list that cannot
// be deleted is left on the disk: the run ends either way.
class ListFile {
 public:
  explicit ListFile(const std::string& name) : name_(name) {}
  ~ListFile() {
    if (undecided_) static_cast<void>(dos().delete_file(name_));  // else it stays held: removed at the end
  }
  ListFile(const ListFile&) = delete;
  ListFile& operator=(const ListFile&) = delete;

  const std::string& name() const { return name_; }
  void keep() {
    dos().keep_file(name_);
    undecided_ = false;
  }
  void remove() {
    static_cast<void>(dos().delete_file(name_));  // else it stays held: removed at the end
    undecided_ = false;
  }

 private:
  const std::string& name_;
  bool undecided_ = true;
};

[[noreturn]] void end_without_list_file(const std::string& what) {
  end_with_closing_message(what + " for the identifier list");
}

// Created new, so that the list never goes through a file or link that is
// already there. When another run has taken list_file_name since it was
// chosen, the next free name of its series is taken instead.
std::unique_ptr<platform::OutputFile> create_list_file(const ReportInputs& run) {
  const std::string first_choice = run.list_file_name;
  for (;;) {
    auto out = dos().create_new(run.list_file_name, platform::Translation::Text);
    if (out) return out;
    std::string next = next_list_file_name(run.list_file_name);
    if (!dos().file_exists(run.list_file_name) || next.empty()) break;
    run.list_file_name = next;
  }
  run.list_file_name = first_choice;
  end_without_list_file("Couldn't create " + run.list_file_name);
}

// A list that cannot be written whole is not shown.
void write_list_file(platform::OutputFile& out, ListFile& list, const ReportInputs& run) {
  write_identifier_blocks(out, run.table, run.settings, run.source_files, nullptr);
  out.close();
  if (out.failed()) {
    list.remove();
    end_without_list_file("Couldn't write " + list.name());
  }
}

// The memory goes to the text view.
void release_collected_data(const ReportInputs& run) {
  clear_identifier_table(run.table);
  run.source_files.source_names.clear();
  run.source_files.source_names.shrink_to_fit();
}

[[noreturn]] void keep_list_on_disk(const std::string& saved_directory, ListFile& list) {
  print_at(17, 5, "Please enter a file name or press <ENTER> and one will be supplied", kCurrentAttr);
  print_at(18, 5, "----> ", kCurrentAttr);
  std::string name;
  int length = 0;
  edit_field(name, length, 18, 11, kNameLength, WhenFull::Stay, attr::kLightBlueOnGrey);
  list.keep();
  if (!name.empty()) {
    // A failed rename leaves the list under its temporary name.
    static_cast<void>(dos().rename_file(list.name(), platform::read_slashes_as_backslashes(name)));
    restore_directory_and_end(saved_directory);
  }
  clear_region(9, 1, 19, 78, attr::kWhiteOnBlue);
  print_centred(9, "The file has been named < " + list.name() + " >", 80, kCurrentAttr);
  press_space_prompt(24, attr::kLightBlueOnGrey);
  restore_directory_and_end(saved_directory);
}

[[noreturn]] void offer_to_keep_list(const std::string& saved_directory, ListFile& list) {
  clear_screen(attr::kWhiteOnBlue);
  print_at(9, 5, "Your system does not have enough memory to display all of the identifiers", kCurrentAttr);
  print_at(10, 5, "found.  However, they can be written to your disk. Do you wish to do so?", kCurrentAttr);
  print_at(12, 5, "Enter ( Y/N ): ", kCurrentAttr);
  int answer_row, answer_column;
  read_cursor(answer_row, answer_column);
  for (;;) {
    KeyCode answer = read_key();
    if (answer == 'Y' || answer == 'y') keep_list_on_disk(saved_directory, list);
    if (answer == 'N' || answer == 'n') {
      list.remove();
      restore_directory_and_end(saved_directory);
    }
    move_cursor(answer_row, answer_column);
  }
}

[[noreturn]] void browse_list(const std::string& saved_directory, ListFile& list, TextWindow& window) {
  clear_screen(attr::kWhiteOnBlue);
  show_cursor();
  clear_region(23, 0, 24, colour_adapter_present() ? 79 : 78, attr::kBlackOnCyan);
  print_at(23, 0, "Press the <\x19/\x18> or <PgUp/PgDn> keys to scroll.", attr::kBlackOnCyan);
  print_at(24, 0, "Press <F10> to QUIT, <HOME> for top or <END> for bottom.", attr::kBlackOnCyan);
  browse_window(key::kF10, window);
  list.remove();
  restore_directory_and_end(saved_directory);
}

}  // namespace

void show_identifier_list(const ReportInputs& run) {
  restore_directory(run.saved_directory);
  auto out = create_list_file(run);
  ListFile list(run.list_file_name);
  write_list_file(*out, list, run);
  release_collected_data(run);
  TextView view;
  bool prepared = init_text_view(view, list.name(), kListLineLimit, kListLineWidth);
  TextWindow window;
  define_popup_window(window, 0, 0, 23, 80);
  window.view = &view;
  window.end_markers = false;
  bool loaded = prepared && load_text_view(view);
  show_cursor();
  if (!loaded) offer_to_keep_list(run.saved_directory, list);
  browse_list(run.saved_directory, list, window);
}
