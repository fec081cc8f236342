/*
 * Feeds scripted keys to edit_field and checks the text, its length, the cells and the cursor.
 * Many tests go through edit(), which shows the value, queues the keys and runs the editor.
 * Callbacks passed to when_keys_run_out are registered before the editing they look into; they run
 * in order as the keys are used up, check the half-edited field and type what comes next. Because
 * edit_field loops until an exit key, or a full field under WhenFull::Return, the script or its
 * last callback has to supply that ending. Insert mode lives in screen_state(), so it carries over
 * between edits in one test.
 */
#include "screen/line_editor.h"

#include <string>

#include "screen/screen_state.h"
#include "test_support.h"

namespace {

constexpr int kRow = 5;
constexpr int kColumn = 10;
constexpr ScreenAttr kFieldAttr = 0x79;

// A field on row 5 from column 10; the caller shows the value first, as
// the system's screens do.
class LineEditor : public HeadlessTest {
 protected:
  std::string text;
  // edit_field sets this from the text on entry, so the -1 plays no part in the editing.
  int length = -1;

  // The value is printed first because edit_field draws nothing on entry for a field that fits. It
  // is printed in the field's own attribute, so a test that must tell redrawn cells from untouched
  // ones prints its text itself in another.
  KeyCode edit(const std::string& value, int max_length, std::string_view keys, WhenFull when_full = WhenFull::Stay) {
    text = value;
    print_at(kRow, kColumn, text, kFieldAttr);
    type_keys(keys);
    return edit_field(text, length, kRow, kColumn, max_length, when_full, kFieldAttr);
  }
  int cursor_column() { return pc().video.cursor_column(); }
  bool cursor_visible() { return pc().video.cursor_visible(); }
};

}  // namespace

// The fourth character brings the position to 4, equal to max_length, so the loop hides the cursor
// before waiting for the next key. The cursor then stands on column 14, one past the last cell,
// where a fifth character would land if it were accepted.
TEST_F(LineEditor, FillingTheFieldHidesTheCursorAndIgnoresMore) {
  when_keys_run_out([&] {
    EXPECT_EQ(text, "1234");
    EXPECT_EQ(length, 4);
    EXPECT_FALSE(cursor_visible());
    EXPECT_EQ(cursor_column(), kColumn + 4);
    type_keys("5");
  });
  when_keys_run_out([&] {
    EXPECT_EQ(text, "1234");
    EXPECT_EQ(row(kRow), std::string(kColumn, ' ') + "1234");
    type_keys("<Left>");
  });
  when_keys_run_out([&] {
    EXPECT_TRUE(cursor_visible());
    EXPECT_EQ(cursor_column(), kColumn + 3);
    type_keys("<Enter>");
  });
  EXPECT_EQ(edit("", 4, "1234"), key::kEnter);
  EXPECT_EQ(text, "1234");
  EXPECT_EQ(attr(kRow, kColumn + 3), kFieldAttr);
}

TEST_F(LineEditor, InsertModeInsertsAtTheCursor) {
  screen_state().insert_mode = true;
  when_keys_run_out([&] {
    EXPECT_EQ(text, "160");
    EXPECT_EQ(cursor_column(), kColumn + 1);
    type_keys("<Enter>");
  });
  edit("60", 3, "1");
  EXPECT_EQ(length, 3);
  EXPECT_EQ(text_at(kRow, kColumn, 3), "160");
  // This cell lay past the value shown at first. It has the field's attribute because an insertion
  // redraws from the cursor to the end of the text.
  EXPECT_EQ(attr(kRow, kColumn + 2), kFieldAttr);
}

// The cursor is at position 0, so the check for typing at the end of a full field lets the key
// through; the second length check, in the insert branch, stops it. Overwriting here would have
// replaced the '6'.
TEST_F(LineEditor, InsertModeIgnoresKeysInAFullField) {
  screen_state().insert_mode = true;
  edit("60", 2, "1<Enter>");
  EXPECT_EQ(text, "60");
  EXPECT_EQ(length, 2);
  EXPECT_EQ(text_at(kRow, kColumn, 3), "60 ");
}

TEST_F(LineEditor, InsertModeAppendsToAnEmptyText) {
  screen_state().insert_mode = true;
  edit("", 10, "abc<Enter>");
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(text_at(kRow, kColumn, 3), "abc");
}

TEST_F(LineEditor, OverwriteReplacesTheCharacterUnderTheCursor) {
  when_keys_run_out([&] {
    EXPECT_EQ(length, 2);
    EXPECT_EQ(cursor_column(), kColumn + 1);
    type_keys("<Enter>");
  });
  edit("60", 4, "5");
  EXPECT_EQ(text, "50");
  EXPECT_EQ(text_at(kRow, kColumn, 2), "50");
}

TEST_F(LineEditor, OverwriteAtTheEndAppends) {
  edit("60", 4, "<End>7<Enter>");
  EXPECT_EQ(text, "607");
  EXPECT_EQ(length, 3);
}

TEST_F(LineEditor, BackspaceRemovesTheCharacterLeftOfTheCursor) {
  when_keys_run_out([&] {
    EXPECT_EQ(text, "bc");
    EXPECT_EQ(cursor_column(), kColumn);
    type_keys("<Enter>");
  });
  edit("abc", 10, "<Right><Backspace>");
  EXPECT_EQ(length, 2);
  EXPECT_EQ(text_at(kRow, kColumn, 3), "bc ");
  EXPECT_EQ(attr(kRow, kColumn), kFieldAttr);
  EXPECT_EQ(attr(kRow, kColumn + 2), 7);  // the current attribute
}

// The text is shown in 0x07 so that redrawn cells stand out. Backspace at position 3 removes the
// 'c' and moves to position 2, and the redraw starts at 2 - 1 = 1: cells 1 and 2 take the field's
// attribute and cell 0 keeps 0x07.
TEST_F(LineEditor, BackspaceRedrawsFromOneBeforeTheNewPosition) {
  text = "abcd";
  print_at(kRow, kColumn, "abcd", 0x07);
  type_keys("<Right><Right><Right><Backspace><Enter>");
  edit_field(text, length, kRow, kColumn, 10, WhenFull::Stay, kFieldAttr);
  EXPECT_EQ(text, "abd");
  EXPECT_EQ(text_at(kRow, kColumn, 4), "abd ");
  EXPECT_EQ(attr(kRow, kColumn), 0x07);  // left as it was
  EXPECT_EQ(attr(kRow, kColumn + 1), kFieldAttr);
  EXPECT_EQ(attr(kRow, kColumn + 2), kFieldAttr);
}

TEST_F(LineEditor, DelRemovesTheCharacterUnderTheCursor) {
  // At the end of the text there is no character under the cursor, so Del is ignored.
  edit("abc", 10, "<End><Del><Enter>");
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(text_at(kRow, kColumn, 3), "abc");
  when_keys_run_out([&] {
    EXPECT_EQ(cursor_column(), kColumn);
    type_keys("<Enter>");
  });
  print_at(kRow, kColumn, "abc", 0x07);
  type_keys("<Del>");
  text = "abc";
  edit_field(text, length, kRow, kColumn, 10, WhenFull::Stay, kFieldAttr);
  EXPECT_EQ(text, "bc");
  EXPECT_EQ(length, 2);
  EXPECT_EQ(text_at(kRow, kColumn, 3), "bc ");
  EXPECT_EQ(attr(kRow, kColumn), kFieldAttr);  // redrawn from the field's first cell
  EXPECT_EQ(attr(kRow, kColumn + 2), 7);
}

// End moves to position 3, which equals max_length, so the cursor is hidden although nothing was
// typed. Home shows it again.
TEST_F(LineEditor, EndOnAFullTextHidesTheCursor) {
  when_keys_run_out([&] {
    EXPECT_EQ(cursor_column(), kColumn + 3);
    EXPECT_FALSE(cursor_visible());
    type_keys("<Right>");
  });
  when_keys_run_out([&] {
    EXPECT_FALSE(cursor_visible());  // Right leaves the cursor as it is
    type_keys("<Home>");
  });
  when_keys_run_out([&] {
    EXPECT_TRUE(cursor_visible());
    EXPECT_EQ(cursor_column(), kColumn);
    type_keys("<Enter>");
  });
  edit("abc", 3, "<End>");
}

TEST_F(LineEditor, KeysThatDoNotApplyChangeNothing) {
  when_keys_run_out([&] {
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(cursor_column(), kColumn);
    type_keys("<End><Right><Del>");
  });
  when_keys_run_out([&] {
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(cursor_column(), kColumn + 3);
    type_keys("<Enter>");
  });
  // Left and Backspace do nothing at position 0. The other keys reach the default case and fail
  // is_typed_character, which takes 0x20 to 0x7E and so leaves out 0x7F.
  edit("abc", 10, "<Left><Backspace><F5><Tab><F3>\x7f");
  EXPECT_EQ(text_at(kRow, kColumn, 4), "abc ");
}

TEST_F(LineEditor, EachExitKeyReturnsItsCode) {
  struct Case {
    const char* keys;
    KeyCode code;
  } cases[] = {
      {"<Enter>", 0x0D}, {"<Esc>", 0x1B},  {"<F1>", 0xBB},   {"<F2>", 0xBC},   {"<F10>", 0xC4},
      {"<Up>", 0xC8},    {"<PgUp>", 0xC9}, {"<Down>", 0xD0}, {"<PgDn>", 0xD1},
  };
  for (const Case& c : cases) {
    // Hidden before each case, so a visible cursor afterwards proves that the exit key showed it.
    hide_cursor();
    EXPECT_EQ(edit("abc", 10, c.keys), c.code) << c.keys;
    EXPECT_EQ(text, "abc") << c.keys;
    EXPECT_EQ(length, 3) << c.keys;
    EXPECT_TRUE(cursor_visible()) << c.keys;
  }
}

TEST_F(LineEditor, ReturnsWhenFullWithT) {
  // The 2 is max_length, not a key: the loop returns before it reads again, so no exit key is
  // needed. Under WhenFull::Stay the same text needs Enter.
  EXPECT_EQ(edit("", 2, "ab", WhenFull::Return), 2);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(edit("", 2, "ab<Enter>", WhenFull::Stay), key::kEnter);
}

TEST_F(LineEditor, PercentIsShownAsItself) {
  screen_state().insert_mode = true;
  edit("", 10, "%d%s<Home>%<Enter>");
  EXPECT_EQ(text, "%%d%s");
  EXPECT_EQ(text_at(kRow, kColumn, 5), "%%d%s");
}

TEST_F(LineEditor, InsTwiceShowsTheIndicatorAndRestoresTheRow) {
  // Neighbouring cells differ in letter and no two share an attribute, so a cell put back in the
  // wrong place or with the wrong colour is caught.
  for (int c = 0; c < 80; ++c) put_char_at(24, c, static_cast<uint8_t>('a' + c % 26), static_cast<uint8_t>(c));
  ScreenSpan before = save_screen_span(24, 0, 24, 79);
  when_keys_run_out([&] {
    EXPECT_TRUE(screen_state().insert_mode);
    EXPECT_EQ(text_at(24, 55, 5), " Ins ");
    for (int c = 55; c < 60; ++c) EXPECT_EQ(attr(24, c), 0x30);
    EXPECT_EQ(ch(24, 54), 'a' + 54 % 26);
    // The indicator is drawn on row 24, but the cursor has to be back in the field before the next
    // key.
    EXPECT_EQ(pc().video.cursor_row(), kRow);
    EXPECT_EQ(cursor_column(), kColumn);
    type_keys("<Ins>");
  });
  when_keys_run_out([&] {
    EXPECT_FALSE(screen_state().insert_mode);
    EXPECT_FALSE(screen_state().insert_indicator.has_value());
    type_keys("<Enter>");
  });
  edit("", 10, "<Ins>");
  for (int c = 0; c < 80; ++c) EXPECT_EQ(pc().video.cell(24, c), before.cells[c]) << c;
}

TEST_F(LineEditor, IndicatorInMonochromeForm) {
  use_monochrome();
  edit("", 10, "<Ins><Enter>");
  EXPECT_EQ(text_at(24, 55, 5), " Ins ");
  // attr::kBlackOnCyan comes out as 0x70 on the monochrome adapter, not the 0x30 seen in colour.
  EXPECT_EQ(attr(24, 56), 0x70);
}

TEST_F(LineEditor, InsertModeCarriesOverToTheNextField) {
  edit("", 10, "<Ins><Enter>");
  EXPECT_TRUE(screen_state().insert_mode);
  EXPECT_EQ(text_at(24, 55, 5), " Ins ");
  print_at(kRow + 2, 0, "60", kFieldAttr);
  std::string other = "60";
  int other_length = 0;
  type_keys("1<Enter>");
  edit_field(other, other_length, kRow + 2, 0, 4, WhenFull::Stay, kFieldAttr);
  // The '1' went in before the '6' instead of replacing it, because insert mode was still on from
  // the first field.
  EXPECT_EQ(other, "160");
  EXPECT_EQ(text_at(24, 55, 5), " Ins ");
}

TEST_F(LineEditor, SwitchingOffKeepsWhatALaterScreenDrewOverTheIndicator) {
  print_at(24, 0, "first bottom row ........................................................", 0x30);
  edit("", 10, "<Ins><Enter>");
  std::string later = "a later screen's bottom row, over the indicator too";
  // Padding to 80 puts dots in 0x17 over columns 55-59. None of those cells equals what the
  // indicator drew, so switching off restores none of them.
  later += std::string(80 - later.size(), '.');
  print_at(24, 0, later, 0x17);
  auto before = pc().video.cells();
  edit("", 10, "<Ins><Enter>");
  EXPECT_FALSE(screen_state().insert_mode);
  EXPECT_EQ(row(24), later);
  for (int c = 0; c < 80; ++c) EXPECT_EQ(pc().video.cell(24, c), before[24 * 80 + c]) << c;
}

TEST_F(LineEditor, SwitchingOffPutsBackOnlyTheCellsStillShowingTheIndicator) {
  print_at(24, 40, "under the indicator here", 0x30);  // columns 40-63
  edit("", 10, "<Ins><Enter>");
  print_at(24, 0, "later", 0x17);
  // The indicator covered "ator " in columns 55-59. Column 57 no longer matches what was drawn and
  // keeps its '#', while the cells around it get their old characters and 0x30 back.
  put_char_at(24, 57, '#', 0x17);  // a later screen's cell inside the indicator
  edit("", 10, "<Ins><Enter>");
  EXPECT_EQ(text_at(24, 40, 24), "under the indicat#r here");
  EXPECT_EQ(row(24).substr(0, 5), "later");
  EXPECT_EQ(attr(24, 56), 0x30);
  EXPECT_EQ(attr(24, 57), 0x17);
}

// With insert_indicator empty, toggling off only clears the flag, as there are no saved cells to
// put back.
TEST_F(LineEditor, SwitchingOffWithoutASavedRowWritesNothing) {
  screen_state().insert_mode = true;  // no row was saved
  print_at(24, 0, "kept", 0x17);
  edit("", 10, "<Ins><Enter>");
  EXPECT_FALSE(screen_state().insert_mode);
  EXPECT_EQ(row(24), "kept");
}

TEST(ScreenSpan, OffsetsAndLength) {
  platform::MachineScope scope(
      std::make_unique<platform::Machine>(platform::Adapter::Colour, platform::Console::Mode::Capture));
  ScreenSpan span = save_screen_span(24, 0, 24, 79);
  EXPECT_EQ(span.offset, 24 * 160);
  EXPECT_EQ(span.byte_length, 160);
  // Reading order runs on past the row's end: columns 78 and 79 of row 2, then 0 and 1 of row 3,
  // four cells of two bytes.
  ScreenSpan part = save_screen_span(2, 78, 3, 1);
  EXPECT_EQ(part.offset, 2 * 160 + 78 * 2);
  EXPECT_EQ(part.byte_length, 8);
}

// Every field length at columns near the right edge, typed past what it
// shows and edited in both modes: the text is as typed, the cursor stays
// in the field's span, and no cell outside the span changes.
TEST_F(LineEditor, NoFieldWritesOutsideItsSpan) {
  for (int column : {30, 39, 60, 70, 75, 77, 78, 79}) {
    for (int max_length = 1; max_length <= 80; ++max_length) {
      use_fresh_machine();
      // Each row has its own letter, so even a stray blank outside the field shows as a change.
      for (int r = 0; r < 25; ++r) print_at(r, 0, std::string(80, static_cast<char>('A' + r)), 0x07);
      auto before = pc().video.cells();
      // The span the field may write. From column 39 a length of 40 ends exactly at 78, and longer
      // ones stop there. Column 79 lies past the limit and still gets a window of one cell.
      int last = column + max_length - 1 <= 78 ? column + max_length - 1 : std::max(column, 78);
      std::string typed;
      for (int i = 0; i < max_length + 3; ++i) typed += static_cast<char>('a' + i % 26);
      text = "";
      // x and y overwrite the first two characters and Del takes the y. In insert mode z replaces
      // the last character, q goes in front, and the final Backspace removes the x. The second Ins
      // matters: an indicator left on row 24 would count as a write outside the span.
      type_keys(typed + "<Home>xy<Left><Del><Ins><End><Backspace>z<Home>q<Right><Backspace><Ins><End><Enter>");
      edit_field(text, length, 12, column, max_length, WhenFull::Stay, kFieldAttr);
      SCOPED_TRACE("column " + std::to_string(column) + ", max_length " + std::to_string(max_length));
      EXPECT_EQ(static_cast<int>(text.size()), length);
      // With a length of 2 the last Backspace removes the z instead of the x, so the pattern holds
      // only from 3 up.
      if (max_length >= 3) {
        EXPECT_EQ(text, "q" + typed.substr(2, max_length - 3) + "z");
      }
      int cursor = pc().video.cursor_column();
      EXPECT_EQ(pc().video.cursor_row(), 12);
      EXPECT_GE(cursor, column);
      // A full field that fits leaves the cursor one past its last cell; moving it there writes
      // nothing.
      EXPECT_LE(cursor, last + 1);
      for (int index = 0; index < platform::kCells; ++index) {
        bool in_span = index / 80 == 12 && index % 80 >= column && index % 80 <= last;
        if (in_span) continue;
        ASSERT_EQ(pc().video.cell_at(index), before[index]) << "cell " << index / 80 << "," << index % 80;
      }
    }
  }
}

TEST_F(LineEditor, ALongFieldShowsAWindowThatFollowsTheCursor) {
  std::string typed;
  for (int i = 0; i < 50; ++i) typed += static_cast<char>('a' + i % 26);
  when_keys_run_out([&] {
    // 40 cells from column 39 to 78: the last 39 characters, then the cursor.
    EXPECT_EQ(text_at(4, 39, 40), typed.substr(11) + " ");
    // The window starts at 50 + 1 - 40 = 11, so position 50 falls on column 39 + 50 - 11 = 78.
    EXPECT_EQ(cursor_column(), 78);
    type_keys("<Home>");
  });
  when_keys_run_out([&] {
    EXPECT_EQ(text_at(4, 39, 40), typed.substr(0, 40));
    EXPECT_EQ(attr(4, 78), kFieldAttr);
    EXPECT_EQ(cursor_column(), 39);
    type_keys("<End><Backspace><Backspace><Backspace>");
  });
  when_keys_run_out([&] {
    // Three deletions leave 47 characters, which pulls the window's start back to 47 + 1 - 40 = 8.
    EXPECT_EQ(text_at(4, 39, 40), typed.substr(8, 39) + " ");
    EXPECT_EQ(cursor_column(), 78);
    type_keys("<Enter>");
  });
  // The bars stand just outside the window, which ends at column 78, and must survive the
  // scrolling.
  print_at(4, 0, "|", 0x17);
  print_at(4, 79, "|", 0x17);
  type_keys(typed);
  EXPECT_EQ(edit_field(text, length, 4, 39, 64, WhenFull::Stay, kFieldAttr), key::kEnter);
  EXPECT_EQ(text, typed.substr(0, 47));
  EXPECT_EQ(row(4), "|" + std::string(38, ' ') + typed.substr(8, 39) + " |");
  EXPECT_EQ(row(5), "");
}

TEST_F(LineEditor, ALongFieldShrinksItsWindowBackToTheStart) {
  // Deleting from the end of a long text scrolls the window back, so it
  // never shows blanks while text is hidden on its left.
  text = std::string(45, 'k');
  // End scrolls the window to start at 45 + 1 - 40 = 6. At 39 characters the start is back at 0,
  // and later deletions only blank cells on the right.
  type_keys("<End>" + std::string(10, '\x08') + "<Enter>");
  edit_field(text, length, 4, 39, 64, WhenFull::Stay, kFieldAttr);
  EXPECT_EQ(text, std::string(35, 'k'));
  EXPECT_EQ(text_at(4, 39, 40), std::string(35, 'k') + std::string(5, ' '));
  EXPECT_EQ(cursor_column(), 39 + 35);
}

TEST_F(LineEditor, ALongFieldEditedAgainShowsItsStartFirst) {
  std::string typed;
  for (int i = 0; i < 50; ++i) typed += static_cast<char>('A' + i % 26);
  type_keys(typed + "<Enter>");
  edit_field(text, length, 4, 39, 64, WhenFull::Stay, kFieldAttr);
  EXPECT_EQ(text_at(4, 39, 40), typed.substr(11) + " ");
  when_keys_run_out([&] {
    EXPECT_EQ(text_at(4, 39, 40), typed.substr(0, 40));
    EXPECT_EQ(cursor_column(), 39);
    type_keys("<Right><Enter>");
  });
  // No keys are waiting, so the callback sees the field as drawn on entry. A new FieldCells starts
  // its window at 0 and show_start writes it over the scrolled text left by the first editing.
  edit_field(text, length, 4, 39, 64, WhenFull::Stay, kFieldAttr);
  EXPECT_EQ(text_at(4, 39, 40), typed.substr(0, 40));
  EXPECT_EQ(cursor_column(), 40);
}

// The window depends on max_length, not on the text: a length of 40 from column 39 just fits, 41
// gets a window of 40 cells, and a short text in a long field comes back whole.
TEST(ShownFieldText, AllOfAFittingFieldTheStartOfALongOne) {
  EXPECT_EQ(shown_field_text("0060", 39, 4), "0060");
  EXPECT_EQ(shown_field_text(std::string(64, 'n'), 39, 64), std::string(40, 'n'));
  EXPECT_EQ(shown_field_text("SHORT.TXT", 39, 64), "SHORT.TXT");
  EXPECT_EQ(shown_field_text(std::string(40, 'f'), 39, 40), std::string(40, 'f'));
  EXPECT_EQ(shown_field_text(std::string(41, 'f'), 39, 41), std::string(40, 'f'));
}
