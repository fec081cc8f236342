// The line input editor used by every typed entry.
#pragma once

#include <string>
#include <string_view>

#include "screen/screen_state.h"
#include "screen/text_screen.h"

// Edits text in place on one row from column, at most max_length characters.
// The caller has already shown text at (row, column). Returns the key that
// ended the editing: Enter, Esc, F1, F2, F10, Up, PgUp, Down or PgDn; or,
// with WhenFull::Return, max_length as soon as the cursor reaches it.
// length is kept equal to the text's length. Insert mode (Ins) is shared by
// the whole program (screen_state().insert_mode); its " Ins " indicator on
// row 24 goes when insert mode goes off, giving back the cells it covered
// where no screen has been drawn over it since.
//
// A field whose max_length reaches past kLastFieldColumn shows a window of
// its text from column through kLastFieldColumn, scrolled to keep the
// cursor in it; the text itself still takes max_length characters. Such a
// field never writes a cell outside that span. A field that fits shows all
// of its text.
enum class WhenFull { Stay, Return };
KeyCode edit_field(std::string& text, int& length, int row, int column, int max_length, WhenFull when_full,
                   ScreenAttr attribute);

// The last column a field shows text in: the one before the right border of
// a screen's frame.
constexpr int kLastFieldColumn = 78;

// What a field shows of text when it is not being edited: all of it, or
// the start that fits in a long field's window. Callers writing a value
// back into its field write this.
[[nodiscard]] std::string_view shown_field_text(std::string_view text, int column, int max_length);

// A copy of the cells from (first_row, first_column) through (last_row,
// last_column) in reading order.
[[nodiscard]] ScreenSpan save_screen_span(int first_row, int first_column, int last_row, int last_column);
