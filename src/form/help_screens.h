// The pop-up help of the options form and of the file entry screen: a help
// text for each form field, the samples of listing styles 1 and 2, and the
// file-entry help pages behind their notice page. Each opens its window,
// waits for the user and restores the screen below before it returns.
#pragma once

#include <string_view>
#include <vector>

#include "run/run_settings.h"

// The help text of the form field on form_row (2-20), written into the
// help window with word wrap; any key closes it. A key waiting on entry
// (the F1 that asked for help) is dropped first. A row without a field
// shows an empty window.
void show_field_help(int form_row);

// The sample function in listing style 1 when settings.indent_style is 1,
// else in style 2; any key closes it.
void show_style_example(const RunSettings& settings);

// The notice page (closed with the space bar), then help page 1; PgDn shows
// page 2, PgUp page 1 again, Esc closes; other keys are ignored.
void show_file_entry_help();

// The pieces of a field's help text, in the order they are written; empty
// for a row without a field.
const std::vector<std::string_view>& field_help_pieces(int form_row);
