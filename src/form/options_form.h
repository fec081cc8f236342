// The options form: every setting of the run on one screen, one field per
// row from row 2 to row 20 (rows 10 and 16 are separators). Toggles flip
// with Space, numbers are typed and checked against their ranges, OUTPUT
// FILE and SEARCH FOR cycle with Space or take a typed name. F1 shows the
// field's help, F2 on INDENTATION STYLE the style sample.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/dos.h"
#include "run/run_settings.h"
#include "screen/text_screen.h"

// OUTPUT FILE and SEARCH FOR take typed texts of up to 64 characters.
constexpr int kNameLength = 64;

enum class FieldKind { Toggle, Number, OutputFile, SearchFor, Sorting };

// One field of the form: its row, its label and what it sets.
struct FormField {
  int row;
  const char* label;         // 36 characters, ending at column 37
  const char* initial_text;  // written at column 38 on entry
  FieldKind kind;
  bool RunSettings::*flag;  // toggles and SORTING
  int RunSettings::*number = nullptr;
  int maximum = 0;  // numbers: accepted 0..maximum
  int default_value = 0;
  const char* reset_text = "";
};

// The form's fields in row order (rows 2 to 20 without 10 and 16).
std::span<const FormField> form_fields();

// A number field's entry as the form takes it: the value when the entry
// is one to four digits within the field's range; nothing where the form
// puts the default back.
[[nodiscard]] std::optional<int> accepted_number(const FormField& field, const std::string& text);

// What an OUTPUT FILE text names, by the form's directory search.
enum class OutputName { Device, NewFile, ExistingFile, MissingDirectory };
[[nodiscard]] OutputName classify_output_name(const platform::Dos& dos, const std::string& name);

// Draws the form and lets the user edit settings in place (no copy, no
// cancel). Expects the settings to hold their defaults, with output_target
// "SCREEN" and search_for "ALL IDENTIFIERS"; with show_presets the values
// that differ from the defaults are shown as after the same change on the
// form (the command line preset them). Returns on F10 with the form
// still on the screen; Esc stores a field being edited, clears the screen
// and ends the program with status 0.
void run_options_form(const platform::Dos& dos, RunSettings& settings, bool show_presets = false);

// The decimal digits of value, with "-" before a negative one.
std::string int_to_text(int value);
// True when text is empty or holds a character outside "0"-"9".
bool has_non_digit(const std::string& text);
