/*
 * Checks loading a text file into a view and browsing it in a window, against a headless screen.
 * The loading tests write a file, set up the view and load it, then read its lines back through
 * view_line. The browsing tests start from a 20-line file and a window prepared in the fixture's
 * constructor. browse_window returns only when an exit key ends it, so checks of the open window
 * run in callbacks queued beforehand with when_keys_run_out. Each callback looks at the screen
 * once the typed keys are used up, then types the keys that carry the browse on.
 */
#include "screen/text_view.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// Every line of a loaded view as shown.
std::vector<std::string> lines_of(TextView& v) {
  std::vector<std::string> out;
  out.reserve(v.line_count());
  for (int i = 0; i < v.line_count(); ++i) out.push_back(view_line(v, i));
  return out;
}

class TextViewLoading : public HeadlessTest {
 protected:
  TextView v;
  int load(std::string_view bytes, int line_limit = 100, int line_width = 20) {
    write_host_file("C:\\LIST.DAT", bytes);
    EXPECT_EQ(init_text_view(v, "C:\\LIST.DAT", line_limit, line_width), 1);
    return load_text_view(v);
  }
};

// A browse window on rows 0-7, columns 0-19: text area rows 1-6, columns
// 2-17 (16 wide, 6 high).
class Browsing : public HeadlessTest {
 protected:
  TextView v;
  TextWindow w;
  Browsing() {
    std::string text;
    for (int i = 1; i <= 20; ++i)
      text += i == 3 ? "abcdefghijklmnopqrstuvwxy\r\n"  // 25 wide: 9 columns to scroll
                     : (i < 10 ? "line 0" : "line ") + std::to_string(i) + "\r\n";
    load_view(text);
    define_window(w, 0, 0, 8, 20);
    w.text_attr = 32;
    w.border_attr = 16;
    w.save_under = true;
    w.view = &v;
    w.end_markers = false;
  }
  void load_view(std::string_view bytes) {
    write_host_file("C:\\LIST.DAT", bytes);
    // The width limit of 79 keeps the 25-wide third line whole, so there is text to scroll to
    // beyond the 16 columns shown.
    EXPECT_TRUE(init_text_view(v, "C:\\LIST.DAT", 100, 79));
    EXPECT_EQ(load_text_view(v), 1);
  }
  std::string area_row(int r) { return trim_right(text_at(1 + r, 2, 16)); }
  struct Step {
    const char* keys;
    const char* first_row;  // area row 0 after the keys
  };
  // Browses with F10 as the exit key, typing each step's keys and checking
  // the first shown row after them; F10 ends.
  void browse_steps(std::initializer_list<Step> steps) {
    std::vector<Step> all(steps);
    type_keys(all[0].keys);
    // Callback i checks step i and types the keys of step i + 1, the last one typing F10. The
    // callbacks run inside browse_window, when the loop's locals are gone, so the strings are
    // captured by value.
    for (size_t i = 0; i < all.size(); ++i) {
      std::string next = i + 1 < all.size() ? all[i + 1].keys : "<F10>";
      std::string expected = all[i].first_row;
      std::string keys = all[i].keys;
      when_keys_run_out([this, next, expected, keys] {
        EXPECT_EQ(area_row(0), expected) << "after " << keys;
        type_keys(next);
      });
    }
    browse_window(key::kF10, w);
    EXPECT_FALSE(w.is_open);
  }
};

}  // namespace

// In the third line the tab runs from column 2 to column 8, six blanks. In the fourth, x stands at
// column 8 and two tabs reach column 24, so y falls past the width of 20. The 19 digits leave room
// for one column of their tab, hence the single trailing blank. A carriage return inside a line
// stays in it.
TEST_F(TextViewLoading, LineEndsTabsAndWidth) {
  EXPECT_EQ(load("one\r\ntwo\nab\tc\n\tx\t\ty\n0123456789abcdefghijKLM\n"
                 "lone\rcr\n\n0123456789012345678\tz\nlast"),
            1);
  std::vector<std::string> expected = {
      "one",
      "two",
      "ab      c",
      "        x               y",  // cut at 20 below
      "0123456789abcdefghij",
      "lone\rcr",
      "",
      "0123456789012345678 ",
      "last",
  };
  expected[3] = expected[3].substr(0, 20);
  EXPECT_EQ(lines_of(v), expected);
  EXPECT_EQ(v.line_count(), 9);
  EXPECT_EQ(v.widest, 20);
  EXPECT_EQ(view_line(v, 1), "two") << "lines are read again in any order";
}

TEST_F(TextViewLoading, EmptyFileLoadsNoLines) {
  EXPECT_EQ(load(""), 1);
  EXPECT_EQ(v.line_count(), 0);
}

// With a limit of 3, a third line counts with or without its line feed. A fourth line fails the
// load even when it is empty.
TEST_F(TextViewLoading, LineLimit) {
  struct Case {
    const char* bytes;
    int limit;
    int result;
  } cases[] = {
      {"a\nb\nc\n", 3, 1},
      {"a\nb\nc", 3, 1},
      {"a\nb\nc\nd\n", 3, 0},
      {"a\nb\nc\n\n", 3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(load(c.bytes, c.limit), c.result) << c.bytes;
}

// Setting up the view succeeds for a missing file, a directory and an absent drive alike; the
// failure comes from load_text_view.
TEST_F(TextViewLoading, UnopenableFilesGiveZero) {
  EXPECT_EQ(init_text_view(v, "C:\\NOSUCH.DAT", 10, 79), 1);
  EXPECT_EQ(load_text_view(v), 0);
  make_host_directory("C:\\ADIR");
  EXPECT_EQ(init_text_view(v, "C:\\ADIR", 10, 79), 1);
  EXPECT_EQ(load_text_view(v), 0);
  EXPECT_EQ(init_text_view(v, "Q:\\LIST.DAT", 10, 79), 1);
  EXPECT_EQ(load_text_view(v), 0);
}

TEST_F(TextViewLoading, NamesAreResolvedAsDosNames) {
  write_host_file("C:\\qzt10000.dat", "x\n");
  EXPECT_TRUE(init_text_view(v, "C:\\QZT10000.DAT", 10, 79));
  EXPECT_EQ(load_text_view(v), 1);
  EXPECT_EQ(lines_of(v), std::vector<std::string>{"x"});
}

TEST_F(Browsing, OpensShowsAndClosesOnF10) {
  // The dots cover more than the 8 by 20 window, so the comparison at the end covers cells under
  // it and beside it.
  for (int r = 0; r < 10; ++r) print_at(r, 0, std::string(30, '.'), 0x07);
  auto before = pc().video.cells();
  when_keys_run_out([this] {
    EXPECT_TRUE(w.is_open);
    EXPECT_EQ(ch(0, 0), 201);
    EXPECT_EQ(area_row(0), "line 01");
    EXPECT_EQ(area_row(2), "abcdefghijklmnop");
    EXPECT_EQ(area_row(5), "line 06");
    EXPECT_EQ(attr(1, 2), 0x17);
    type_keys("<F10>");
  });
  browse_window(key::kF10, w);
  EXPECT_FALSE(w.is_open);
  EXPECT_EQ(pc().video.cells(), before);
}

TEST_F(Browsing, UpAndDownScrollOneLine) {
  browse_steps({
      {"<Down>", "line 02"},
      {"<Down><Down>", "line 04"},
      {"<Up>", "abcdefghijklmnop"},  // line 3
      {"<Up><Up><Up>", "line 01"},   // Up at the top stays there
  });
  EXPECT_EQ(pc().video.bells(), 0);
}

// PgDn moves the top by 6, from 1 to 7 to 13, and the third stops at 15 instead of 19. PgUp goes
// 15, 9, 3 and then stops at 1.
TEST_F(Browsing, PageKeysHomeAndEnd) {
  // 20 lines, 6 shown: the last top line is line 15.
  browse_steps({
      {"<PgDn>", "line 07"},
      {"<PgDn>", "line 13"},
      {"<PgDn>", "line 15"},
      {"<Down>", "line 15"},
      {"<PgUp>", "line 09"},
      {"<PgUp>", "abcdefghijklmnop"},
      {"<PgUp>", "line 01"},
      {"<End>", "line 15"},
      {"<Home>", "line 01"},
  });
}

TEST_F(Browsing, EndShowsTheLastLineOnTheLastRow) {
  when_keys_run_out([this] {
    EXPECT_EQ(area_row(5), "line 20");
    type_keys("<F10>");
  });
  type_keys("<End>");
  browse_window(key::kF10, w);
}

// The first Right shifts by one column. Ten more would make 11, but the shift stops at 25 - 16 =
// 9, where the third line starts with j and the 7-wide numbered lines are out of sight. One Left
// then gives 8.
TEST_F(Browsing, LeftAndRightScrollSideways) {
  when_keys_run_out([this] {
    EXPECT_EQ(area_row(2), "bcdefghijklmnopq");
    EXPECT_EQ(area_row(0), "ine 01");
    type_keys("<Right><Right><Right><Right><Right><Right><Right><Right><Right><Right>");
  });
  when_keys_run_out([this] {
    EXPECT_EQ(area_row(2), "jklmnopqrstuvwxy");  // the widest line's end stops it
    EXPECT_EQ(area_row(0), "");
    type_keys("<Left>");
  });
  when_keys_run_out([this] {
    EXPECT_EQ(area_row(2), "ijklmnopqrstuvwx");
    type_keys("<F10>");
  });
  type_keys("<Right>");
  browse_window(key::kF10, w);
  EXPECT_EQ(pc().video.bells(), 0);
}

// The blank before F10 is a key too, which makes five bells.
TEST_F(Browsing, OtherKeysRingTheBell) {
  type_keys("x<F5><Enter><Del> <F10>");
  browse_window(key::kF10, w);
  EXPECT_EQ(pc().video.bells(), 5);
}

TEST_F(Browsing, TheGivenExitKeyAndF10BothClose) {
  type_keys("<Esc>");
  browse_window(key::kEsc, w);
  EXPECT_FALSE(w.is_open);
  EXPECT_EQ(pc().video.bells(), 0);
  type_keys("<F10>");
  browse_window(key::kEsc, w);
  EXPECT_FALSE(w.is_open);
}

TEST_F(Browsing, AnOpenWindowIsUsedAsItIs) {
  // Has to be set before open_window, which decides there whether to keep the screen below.
  w.save_under = false;
  ASSERT_EQ(open_window(w), 1);
  print_at(0, 3, "TITLE", 0x1E);  // the caller's own text on the border
  when_keys_run_out([this] {
    EXPECT_EQ(text_at(0, 3, 5), "TITLE");
    EXPECT_EQ(area_row(0), "line 01");
    type_keys("<F10>");
  });
  browse_window(key::kF10, w);
  EXPECT_EQ(attr(0, 0), 7);  // closed: blanked with the normal attribute
}

TEST_F(Browsing, EndMarkersWhenLeftOn) {
  w.end_markers = true;
  when_keys_run_out([this] {
    EXPECT_EQ(area_row(0), "*** Top of text");
    EXPECT_EQ(area_row(1), "line 01");
    type_keys("<End>");
  });
  when_keys_run_out([this] {
    EXPECT_EQ(area_row(4), "line 20");
    EXPECT_EQ(area_row(5), "*** End of text");
    type_keys("<F10>");
  });
  browse_window(key::kF10, w);
}

TEST_F(Browsing, AnEmptyViewShowsABlankArea) {
  // Loads into the view the constructor already filled; w.view still points to it, and none of the
  // 20 old lines may show.
  load_view("");
  when_keys_run_out([this] {
    for (int r = 0; r < 6; ++r) EXPECT_EQ(area_row(r), "");
    type_keys("<Down><End><F10>");
  });
  browse_window(key::kF10, w);
  EXPECT_EQ(pc().video.bells(), 0);
}
