// The options form: every setting of the run on one screen, one field per
// row from row 2 to row 20 (rows 10 and 16 are separators). Toggles flip
// with Space, numbers are typed and checked against their ranges, OUTPUT
// FILE and SEARCH FOR cycle with Space or take a typed name. F1 shows the
// field's help, F2 on INDENTATION STYLE the style sample.
#pragma once

#include <string>

#include "driver/run_settings.h"
#include "screen/text_screen.h"

// Draws the form and lets the user edit settings in place (no copy, no
// cancel). Expects the settings to hold their defaults, with output_target
// "SCREEN" and search_for "ALL IDENTIFIERS". Returns on F10 with the form
// still on the screen; Esc stores a field being edited, clears the screen
// and ends the program with status 0.
void run_options_form(RunSettings& settings);

// The decimal digits of value, with "-" before a negative one.
std::string int_to_text(int value);
// True when text is empty or holds a character outside "0"-"9".
bool has_non_digit(const std::string& text);

// The pop-up about an OUTPUT FILE name: kind 0 overwriting an existing C
// file, kind 1 overwriting an existing file (both ask "(Y/N)?" and return
// the key typed in answer), kind 2 the directory does not exist (waits for
// any key; the result means nothing). Restores the form below.
KeyCode output_file_box(int kind);
