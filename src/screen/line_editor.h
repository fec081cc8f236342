// The line input editor used by every typed entry.
#pragma once

#include <string>

#include "screen/screen_state.h"
#include "screen/text_screen.h"

// Edits text in place on one row from column, at most max_length characters.
// The caller has already shown text at (row, column). Returns the key that
// ended the editing: Enter, Esc, F1, F2, F10, Up, PgUp, Down or PgDn; or,
// with return_when_full 'T', max_length as soon as the cursor reaches it.
// length is kept equal to the text's length. Insert mode (Ins) is shared by
// the whole program (screen_state().insert_mode); its " Ins " indicator on
// row 24 goes when insert mode goes off, giving back the cells it covered
// where no screen has been drawn over it since.
KeyCode edit_field(std::string& text, int& length, int row, int column, int max_length, char return_when_full,
                   ScreenAttr attribute);

// A copy of the cells from (first_row, first_column) through (last_row,
// last_column) in reading order.
ScreenSpan save_screen_span(int first_row, int first_column, int last_row, int last_column);
