#include "form/options_form.h"

#include <cstdlib>

#include "form/help_screens.h"
#include "platform/ascii.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "screen/line_editor.h"
#include "screen/window_kit.h"

namespace {

constexpr int kFirstRow = 2;
constexpr int kLastRow = 20;
constexpr int kValueColumn = 39;  // first character of a value
constexpr size_t kNumberLength = 4;
constexpr int kOutputFileRow = 4;
constexpr int kIndentStyleRow = 12;

// The initial texts are those of the settings' defaults; the form does not
// format the settings for its first display.
const FormField kFields[] = {
    {2, "PRODUCE IDENTIFIER LIST?          : ", " NO  ", FieldKind::Toggle, &RunSettings::produce_identifier_list},
    {3, "PRINT SOURCE CODE LISTING?        : ", " NO  ", FieldKind::Toggle, &RunSettings::print_source_listing},
    {4, "OUTPUT FILE                       : ", " SCREEN  ", FieldKind::OutputFile, nullptr},
    {5, "LINES PER PAGE                    : ", " 60 ", FieldKind::Number, nullptr, &RunSettings::lines_per_page, 1000,
     60, " 60 "},
    {6, "LEFT MARGIN                       : ", " 0  ", FieldKind::Number, nullptr, &RunSettings::left_margin, 80, 0,
     " 0 "},
    {7, "RIGHT MARGIN                      : ", " 80 ", FieldKind::Number, nullptr, &RunSettings::right_margin, 500, 80,
     " 80 "},
    {8, "INITIAL FORM FEED?                : ", " NO  ", FieldKind::Toggle, &RunSettings::initial_form_feed},
    {9, "POST FORM FEED?                   : ", " YES ", FieldKind::Toggle, &RunSettings::post_form_feed},
    {11, "SOURCE LISTING INDENTATION LEVEL  : ", " 3  ", FieldKind::Number, nullptr, &RunSettings::listing_indent_level,
     10, 3, " 3 "},
    {12, "INDENTATION STYLE                 : ", " 0 ", FieldKind::Number, nullptr, &RunSettings::indent_style, 2, 0,
     " 0 "},
    {13, "SUPPLY LINE NUMBERS               : ", " NO  ", FieldKind::Toggle, &RunSettings::supply_line_numbers},
    {14, "EXTRACTIONS                       : ", " NO  ", FieldKind::Toggle, &RunSettings::extractions},
    {15, "ADD STRUCTURE OUTLINING           : ", " NO  ", FieldKind::Toggle, &RunSettings::structure_outlining},
    {17, "INCLUDE LINE NUMBERS              : ", " YES ", FieldKind::Toggle, &RunSettings::include_line_numbers},
    {18, "IDENTIFIER LIST INDENTATION LEVEL : ", " 5  ", FieldKind::Number, nullptr, &RunSettings::id_list_indent_level,
     80, 5, " 5 "},
    {19, "SEARCH FOR                        : ", " ALL IDENTIFIERS      ", FieldKind::SearchFor, nullptr},
    {20, "SORTING                           : ", " CASE INSENSITIVE ", FieldKind::Sorting,
     &RunSettings::case_sensitive_sort},
};

}  // namespace

std::span<const FormField> form_fields() { return kFields; }

std::optional<int> accepted_number(const FormField& field, const std::string& text) {
  if (text.size() > kNumberLength || has_non_digit(text) || std::atoi(text.c_str()) > field.maximum)
    return std::nullopt;
  return std::atoi(text.c_str());
}

OutputName classify_output_name(const platform::Dos& dos, const std::string& name) {
  if (name == "SCREEN" || name == "PRINTER") return OutputName::Device;
  platform::FindState state;
  platform::FoundEntry entry;
  int result = dos.find_first(name, platform::SearchMask::All, state, entry);
  // A link that leads nowhere is an existing name too: writing through it
  // would create a file wherever it points.
  if (result == platform::kDosOk || (result == platform::kDosFileNotFound && dos.link_exists(name)))
    return OutputName::ExistingFile;
  if (result == platform::kDosPathNotFound) return OutputName::MissingDirectory;
  return OutputName::NewFile;
}

namespace {

const FormField* field_on_row(int row) {
  for (const FormField& f : kFields) {
    if (f.row == row) return &f;
  }
  return nullptr;
}

bool is_separator_row(int row) { return row == 10 || row == 16; }

// Values written after a change use the form attribute; the frame, labels
// and initial values use the attribute the screen was cleared with.
ScreenAttr form_attribute() { return screen_colour(); }

void draw_form() {
  clear_screen(attr::kWhiteOnBlue);
  draw_box(0, 0, 24, 79, BoxStyle::Double, kCurrentAttr);
  for (int row : {10, 16}) {
    draw_box_separator(row, 0, 79, form_attribute());
  }
  for (const FormField& f : kFields) {
    print_at(f.row, 2, f.label, kCurrentAttr);
    print_at(f.row, 38, f.initial_text, kCurrentAttr);
  }
  print_centred(24, " F1:HELP  PGUP:TOP  PGDN:BOTTOM   F10:FINISHED   ESC:QUIT ", 80, attr::kDarkGreyOnCyan);
}

void show_toggle(const FormField& f, bool value) {
  if (f.kind == FieldKind::Sorting) {
    clear_region(f.row, 38, f.row, 60, form_attribute());
    print_at(f.row, 38, value ? " CASE SENSITIVE" : " CASE INSENSITIVE", form_attribute());
  } else {
    print_at(f.row, 38, value ? " YES " : " NO  ", form_attribute());
  }
}

void toggle_field(RunSettings& settings, const FormField& f, KeyCode acting) {
  if (acting != key::kSpace) return;
  bool& value = settings.*f.flag;
  value = !value;
  show_toggle(f, value);
}

// A value typed over the initial text: the rest of the old text cleared up
// to last_column, the value at column 39.
void show_typed_value(int row, int last_column, std::string_view text) {
  clear_region(row, 38, row, last_column, form_attribute());
  print_at(row, kValueColumn, text, form_attribute());
}

// The fields the command line preset, shown as the form shows them after
// the same change; fields at their defaults keep their initial text.
void show_preset_values(const RunSettings& settings) {
  const RunSettings defaults;
  for (const FormField& f : kFields) {
    switch (f.kind) {
      case FieldKind::Toggle:
      case FieldKind::Sorting:
        if (settings.*f.flag != defaults.*f.flag) show_toggle(f, settings.*f.flag);
        break;
      case FieldKind::Number:
        if (settings.*f.number != defaults.*f.number) show_typed_value(f.row, 50, int_to_text(settings.*f.number));
        break;
      case FieldKind::OutputFile:
        if (settings.output_target == "PRINTER") {
          print_at(f.row, 38, " PRINTER ", form_attribute());
        } else if (settings.output_target != defaults.output_target) {
          show_typed_value(f.row, kLastFieldColumn,
                           shown_field_text(settings.output_target, kValueColumn, kNameLength));
        }
        break;
      case FieldKind::SearchFor:
        if (settings.search_for != defaults.search_for)
          show_typed_value(f.row, kLastFieldColumn, shown_field_text(settings.search_for, kValueColumn, kNameLength));
        break;
    }
  }
}

// Edits the number; an empty, non-digit or out-of-range entry puts the
// default back silently. Returns the key that ended the editing.
KeyCode number_field(RunSettings& settings, const FormField& f) {
  int& value = settings.*f.number;
  std::string text = int_to_text(value);
  int length = 0;
  KeyCode ending = edit_field(text, length, f.row, kValueColumn, kNumberLength, WhenFull::Stay, form_attribute());
  if (std::optional<int> accepted = accepted_number(f, text)) {
    value = *accepted;
  } else {
    value = f.default_value;
    clear_region(f.row, 38, f.row, 50, form_attribute());
    print_at(f.row, 38, f.reset_text, form_attribute());
  }
  return ending;
}

// What an existing OUTPUT FILE is, for the warning about overwriting it.
enum class ExistingOutput { CFile, OtherFile };

// The warning about overwriting an existing OUTPUT FILE; asks "(Y/N)?" and
// returns the key typed in answer, the form put back below.
KeyCode ask_to_overwrite(ExistingOutput existing) {
  TextWindow w;
  define_popup_window(w, 6, 16, 8, 50);
  w.cursor_follows = true;
  open_window(w);
  window_print_at(1, kCentred, " *** W A R N I N G *** ", w);
  const char* message = existing == ExistingOutput::CFile ? "You will be overwriting an existing C file."
                                                          : "This file exists and will be overwritten.";
  window_print_at(3, 0, message, w);
  window_print_at(4, 0, "Do you wish to continue (Y/N)? ", w);
  KeyCode answer = read_key();
  close_window(w);
  return answer;
}

// The error pop-up of an OUTPUT FILE whose directory does not exist, until
// any key, the form put back below.
void show_missing_output_directory() {
  show_error_popup("Subdirectory does not exist.  Press any key", "to continue...", MessageLines::FromLeftEdge);
}

// Whether a typed OUTPUT FILE name may be used: an existing file only when
// the user agrees to overwrite it, never a name whose directory is missing.
bool output_name_accepted(const platform::Dos& dos, const std::string& name) {
  switch (classify_output_name(dos, name)) {
    case OutputName::Device:
    case OutputName::NewFile: return true;
    case OutputName::ExistingFile: {
      bool c_file = name.find(".c") != std::string::npos || name.find(".C") != std::string::npos;
      KeyCode answer = ask_to_overwrite(c_file ? ExistingOutput::CFile : ExistingOutput::OtherFile);
      // Esc backs out of the overwrite, as N does.
      return answer != 'N' && answer != 'n' && answer != key::kEsc;
    }
    case OutputName::MissingDirectory: show_missing_output_directory(); return false;
  }
  return false;
}

// Space cycles SCREEN and PRINTER (a file name gives SCREEN); any other key
// edits the name, which is checked when the editing ends. Returns the key
// to act on; rejected tells the caller the name was put back to SCREEN.
KeyCode output_file_field(const platform::Dos& dos, RunSettings& settings, KeyCode acting, bool& rejected) {
  rejected = false;
  std::string& target = settings.output_target;
  if (acting == key::kSpace) {
    if (target == "SCREEN") {
      target = "PRINTER";
      print_at(kOutputFileRow, 38, " PRINTER ", form_attribute());
    } else {
      if (target != "PRINTER") clear_region(kOutputFileRow, 38, kOutputFileRow, kLastFieldColumn, form_attribute());
      target = "SCREEN";
      print_at(kOutputFileRow, 38, " SCREEN ", form_attribute());
    }
    return acting;
  }
  int length = 0;
  KeyCode ending =
      edit_field(target, length, kOutputFileRow, kValueColumn, kNameLength, WhenFull::Stay, form_attribute());
  target = platform::read_slashes_as_backslashes(target);
  if (output_name_accepted(dos, target)) {
    platform::upper_case(target);
    print_at(kOutputFileRow, kValueColumn, shown_field_text(target, kValueColumn, kNameLength), form_attribute());
  } else {
    clear_region(kOutputFileRow, 39, kOutputFileRow, kLastFieldColumn, form_attribute());
    target = "SCREEN";
    print_at(kOutputFileRow, 38, " SCREEN  ", form_attribute());
    rejected = true;
  }
  return ending;
}

// Space cycles the four search modes (a typed name gives ALL IDENTIFIERS);
// any other key edits the text, kept exactly as typed.
KeyCode search_for_field(RunSettings& settings, const FormField& f, KeyCode acting) {
  std::string& text = settings.search_for;
  if (acting == key::kSpace) {
    if (text == "FUNCTIONS") {
      text = "VARIABLES";
    } else if (text == "VARIABLES") {
      text = "#DEFINED VARIABLES";
    } else if (text == "ALL IDENTIFIERS") {
      text = "FUNCTIONS";
    } else {  // #DEFINED VARIABLES or a typed name
      text = "ALL IDENTIFIERS";
    }
    clear_region(f.row, 38, f.row, kLastFieldColumn, form_attribute());
    print_at(f.row, kValueColumn, text, form_attribute());
    return acting;
  }
  int length = 0;
  return edit_field(text, length, f.row, kValueColumn, kNameLength, WhenFull::Stay, form_attribute());
}

int next_row(int row) { return is_separator_row(row + 1) ? row + 2 : row + 1; }
int previous_row(int row) { return is_separator_row(row - 1) ? row - 2 : row - 1; }

[[noreturn]] void quit_from_form() {
  discard_waiting_key();
  clear_screen(attr::kGreyOnBlack);
  move_cursor(0, 0);
  show_cursor();
  platform::end_program(0);
}

}  // namespace

std::string int_to_text(int value) { return std::to_string(value); }

bool has_non_digit(const std::string& text) {
  if (text.empty()) return true;
  for (char c : text) {
    if (c < '0' || c > '9') return true;
  }
  return false;
}

void run_options_form(const platform::Dos& dos, RunSettings& settings, bool show_presets) {
  draw_form();
  if (show_presets) show_preset_values(settings);
  int current_row = kFirstRow;
  for (;;) {
    // Drops the key acted on in the last pass when no field read it, and
    // any key typed ahead.
    discard_waiting_key();
    if (current_row < kFirstRow || current_row > kLastRow) current_row = kFirstRow;
    move_cursor(current_row, kValueColumn);
    wait_for_key();
    KeyCode acting = peek_key();

    // Up as the first key below a separator moves over it without editing.
    if (acting == key::kUp && is_separator_row(current_row - 1)) {
      current_row = previous_row(current_row);
      continue;
    }

    bool stay = false;
    const FormField& f = *field_on_row(current_row);
    switch (f.kind) {
      case FieldKind::Toggle:
      case FieldKind::Sorting: toggle_field(settings, f, acting); break;
      case FieldKind::Number: acting = number_field(settings, f); break;
      case FieldKind::OutputFile: {
        bool rejected = false;
        acting = output_file_field(dos, settings, acting, rejected);
        // A rejected name keeps the cursor on the field for another try.
        stay = rejected && (acting == key::kEnter || acting == key::kDown);
        break;
      }
      case FieldKind::SearchFor: acting = search_for_field(settings, f, acting); break;
    }
    if (stay) continue;

    switch (acting) {
      case key::kEnter:
      case key::kDown: current_row = next_row(current_row); break;
      case key::kUp: current_row = previous_row(current_row); break;
      case key::kEsc: quit_from_form();
      case key::kF1: show_field_help(current_row); break;
      case key::kF2:
        if (current_row == kIndentStyleRow && (settings.indent_style == 1 || settings.indent_style == 2)) {
          show_style_example(settings);
        }
        break;
      case key::kF10: discard_waiting_key(); return;
      case key::kPgUp: current_row = kFirstRow; break;
      case key::kPgDn: current_row = kLastRow; break;
      default: break;  // Space and every other key: stay
    }
  }
}
