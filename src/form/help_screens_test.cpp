/*
 * Puts each help window on a headless screen with scripted keys, then reads back its text, border
 * characters, colours and cursor. Two patterns recur. When the script runs dry, the wait for a key
 * throws and leaves the window up to be inspected; when the script holds the closing key, the call
 * returns and the screen must equal the copy taken before it. The fixture supplies both, and a
 * derived fixture adds the row arithmetic of the larger file-entry window.
 */
#include "form/help_screens.h"

#include <sstream>

#include "screen/text_screen.h"
#include "test_support.h"

namespace {

// The help window's text area: screen rows 5-14, columns 15-60.
constexpr int kHelpTop = 5;
constexpr int kHelpLeft = 15;
constexpr int kHelpWidth = 46;
constexpr int kHelpRows = 10;

// Splits at any run of whitespace, so two texts compare equal wherever their lines break and
// however many blanks separate the words.
std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

class HelpScreens : public HeadlessTest {
 protected:
  // Runs body until it waits for a key the script does not hold; the screen
  // then shows what it waits on.
  void run_until_keys_run_out(const std::function<void()>& body) { EXPECT_THROW(body(), platform::KeyScriptEnded); }

  // A screen below the windows to compare with after they close.
  void fill_screen() {
    clear_screen(0x17);
    // Every row gets its own letter, A on row 0 to Y on row 24, so a row restored in the wrong
    // place shows up in the comparison.
    for (int r = 0; r < 25; ++r) print_at(r, 0, std::string(80, static_cast<char>('A' + r)), 0x1E);
  }

  // Only trailing blanks go, so expected lines need no padding to 46 columns while a wrong indent
  // still fails.
  std::string help_line(int window_row) { return trim_right(text_at(kHelpTop + window_row, kHelpLeft, kHelpWidth)); }
};

TEST_F(HelpScreens, LongestFieldHelpWrapsAtBlanksWithinTheWindow) {
  run_until_keys_run_out([] { show_field_help(14); });
  // Window row 0 stays blank and the text fills the other nine rows. Its first line is exactly 46
  // characters, so the wrap must accept a word that ends in the last column.
  const char* expected[] = {
      "",
      "Do you wish to extract portions of code from a",
      "file?  Extractions can go to the screen,",
      "printer or a file you specify.  Note:  When",
      "sending output to the printer, it is usually",
      "desirable to set lines per page to 0 (no page",
      "breaks).  Otherwise, you may get some rather",
      "unusual page breaks depending on what you",
      "specify for beginning and ending extraction",
      "points.",
  };
  for (int r = 0; r < kHelpRows; ++r) EXPECT_EQ(help_line(r), expected[r]) << "window row " << r;
  // Nothing spills over the blank margins or the border.
  for (int r = 4; r <= 15; ++r) {
    // These are the double-line box characters of code page 437: corners on rows 4 and 15,
    // vertical bars between them.
    EXPECT_EQ(ch(r, 13), r == 4 ? 201 : r == 15 ? 200 : 186) << r;
    EXPECT_EQ(ch(r, 62), r == 4 ? 187 : r == 15 ? 188 : 186) << r;
    if (r > 4 && r < 15) {
      EXPECT_EQ(ch(r, 14), ' ') << r;
      EXPECT_EQ(ch(r, 61), ' ') << r;
    }
  }
  // Light grey on blue for the text, red on blue for the border.
  EXPECT_EQ(attr(6, kHelpLeft), 0x17);
  EXPECT_EQ(attr(4, 13), 0x14);
}

TEST_F(HelpScreens, EveryFieldHelpShowsAllItsWordsInsideTheTextArea) {
  for (int row = 2; row <= 20; ++row) {
    // Rows 10 and 16 are the form's separators and have no field, so their help is empty and the
    // check for a non-empty paragraph would fail.
    if (row == 10 || row == 16) continue;
    SCOPED_TRACE("form row " + std::to_string(row));
    run_until_keys_run_out([row] { show_field_help(row); });
    std::string paragraph;
    // The form feed shows as its glyph.
    for (std::string_view piece : field_help_pieces(row)) {
      // Pieces are joined with nothing between them, so any blank between two pieces has to be
      // part of their text.
      for (char c : piece) paragraph += c == '\f' ? std::string("\u2640") : std::string(1, c);
    }
    // Without this, a field with no help text would pass by matching an empty window.
    ASSERT_FALSE(paragraph.empty());
    std::string shown;
    // The added blank keeps the last word of one row apart from the first word of the next.
    for (int r = 1; r < kHelpRows; ++r) shown += help_line(r) + " ";
    EXPECT_EQ(words_of(shown), words_of(paragraph));
    EXPECT_EQ(help_line(0), "");
    // The next test starts from a clean screen.
    clear_screen(7);
  }
}

TEST_F(HelpScreens, FormFeedOfTheFormFeedHelpIsTheByte0C) {
  for (int row : {8, 9}) {
    run_until_keys_run_out([row] { show_field_help(row); });
    int form_feeds = 0;
    for (int r = kHelpTop; r < kHelpTop + kHelpRows; ++r) {
      for (int c = kHelpLeft; c < kHelpLeft + kHelpWidth; ++c) {
        // Here the raw character code is read, whereas the text comparison above sees the glyph.
        if (ch(r, c) == 0x0C) {
          ++form_feeds;
          EXPECT_EQ(ch(r, c - 1), '\'');
          EXPECT_EQ(ch(r, c + 1), '\'');
        }
      }
    }
    EXPECT_EQ(form_feeds, 1) << "form row " << row;
  }
}

TEST_F(HelpScreens, LinesPerPageHelpIsOneSentenceAndAnyKeyRestoresTheScreen) {
  fill_screen();
  std::string before = screen();
  run_until_keys_run_out([] { show_field_help(5); });
  EXPECT_EQ(help_line(1), "Enter the number of lines per page.  Enter a 0");
  EXPECT_EQ(help_line(2), "if you wish no page breaks.");
  EXPECT_EQ(help_line(3), "");
  // The cursor is parked off the screen while the help is up.
  EXPECT_EQ(pc().video.cursor_row(), 25);

  // The first call ended by exception with its window still up, so the same pattern is painted
  // again and the earlier copy stays valid.
  fill_screen();
  move_cursor(5, 39);
  // The F1 that asked for the help is still waiting; the x closes it.
  press_now("<F1>");
  type_keys("x");
  show_field_help(5);
  EXPECT_EQ(screen(), before);
  EXPECT_EQ(pc().video.cursor_row(), 5);
  EXPECT_EQ(pc().video.cursor_column(), 39);
  // Both keys must be gone: the F1 dropped on entry, the x read to close the window.
  EXPECT_FALSE(pc().keyboard.has_key());
}

TEST_F(HelpScreens, StyleSamples) {
  // The example window's text area starts at screen row 6, column 22, 36 wide.
  struct Case {
    int style;
    const char* title;
    std::vector<std::string> lines;  // window rows 3-13
  };
  const Case cases[] = {
      {1,
       " STYLE 1 ",
       {"function()", "{", "     short temp;", "     if ( temp == 1 )", "          do_this();", "     if ( temp == 4 )",
        "     {", "          do_that();", "          and_that();", "     }", "}"}},
      {2,
       " STYLE 2 ",
       {"function()", "   {", "   short temp;", "   if ( temp == 1 )", "        do_this();", "   if ( temp == 4 )",
        "        {", "        do_that();", "        and_that();", "        }", "   }"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    RunSettings settings;
    settings.indent_style = c.style;
    run_until_keys_run_out([&] { show_style_example(settings); });
    // The nine-character title is centred in 36 columns: (36 - 9) / 2 gives 13, rounded down, on
    // window row 1.
    EXPECT_EQ(text_at(7, 22 + 13, 9), c.title);
    EXPECT_EQ(ch(5, 20), 201);
    EXPECT_EQ(ch(21, 59), 188);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      // Window row 3 is screen row 6 + 3 = 9, where the sample's first line belongs.
      EXPECT_EQ(trim_right(text_at(9 + static_cast<int>(i), 22, 36)), c.lines[i]) << "window row " << i + 3;
    }
    fill_screen();
    std::string before = screen();
    type_keys("<Enter>");
    show_style_example(settings);
    EXPECT_EQ(screen(), before);
  }
}

class FileEntryHelp : public HelpScreens {
 protected:
  // Window rows of the file-entry help start at screen row 2, column 2.
  std::string page_line(int window_row) { return trim_right(text_at(2 + window_row, 2, 76)); }
};

TEST_F(FileEntryHelp, NoticePageComesFirstWithTheSpaceBarPrompt) {
  run_until_keys_run_out([] { show_file_entry_help(); });
  std::string notice;
  // The line breaks mean a phrase is found only if it stands whole on one row.
  for (int r = 1; r <= 19; ++r) notice += page_line(r) + "\n";
  EXPECT_NE(notice.find("Terms of use, copying and distribution"), std::string::npos) << notice;
  EXPECT_NE(notice.find("You may copy QUORLIN"), std::string::npos) << notice;
  EXPECT_NE(notice.find("comments and questions"), std::string::npos) << notice;
  EXPECT_EQ(text_at(22, 26, 29), " PRESS SPACE BAR TO CONTINUE ");
  EXPECT_EQ(attr(22, 26), 0x1B);
  EXPECT_FALSE(pc().video.cursor_visible());
  EXPECT_EQ(ch(1, 0), 201);
  EXPECT_EQ(ch(23, 79), 188);
}

TEST_F(FileEntryHelp, PagingKeys) {
  const std::string page1 = "There are three distinct methods for entering source files.  Two";
  const std::string page2 = "There is no limit on the number of files that can be entered.  FILES.TXT";
  struct Case {
    const char* keys;  // after the notice page
    // Refers to one of the two strings above; the loop compares addresses to learn which page a
    // case expects.
    const std::string& first_line;
  };
  // PgUp on page 1 and PgDn on page 2 must leave the page as it is.
  const Case cases[] = {
      {"", page1},
      {"<PgUp>", page1},
      {"<PgDn>", page2},
      {"<PgDn><PgDn>", page2},
      {"<PgDn><PgUp>", page1},
      {"<PgDn><PgUp><PgDn>", page2},
      {"x<F1><Enter><Down>", page1},
      {"<PgDn>x<Space>", page2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    clear_screen(7);
    // The leading space gets past the notice page, so the case's keys reach the help pages.
    type_keys(std::string("<Space>") + c.keys);
    run_until_keys_run_out([] { show_file_entry_help(); });
    EXPECT_EQ(page_line(1), c.first_line);
    EXPECT_FALSE(pc().video.cursor_visible());
    if (&c.first_line == &page1) {
      EXPECT_EQ(page_line(18), "b???.*");
      EXPECT_EQ(text_at(22, 18, 43), "PRESS <PGDN> FOR MORE OR <ESC> TO EXIT HELP");
    } else {
      EXPECT_EQ(page_line(13), "displayed after the search is completed telling how many files were found.");
      // Page 1 has text on this row, so a blank here shows that turning the page erased it.
      EXPECT_EQ(page_line(18), "");
      EXPECT_EQ(text_at(22, 18, 44), "PRESS <PGUP> TO REVIEW OR <ESC> TO EXIT HELP");
    }
  }
}

TEST_F(FileEntryHelp, EscOnEitherPageClosesAndShowsTheCursor) {
  for (const char* keys : {"<Space><Esc>", "<Space><PgDn><Esc>"}) {
    SCOPED_TRACE(keys);
    fill_screen();
    std::string before = screen();
    type_keys(keys);
    show_file_entry_help();
    EXPECT_EQ(screen(), before);
    // The cursor is hidden while the pages are up and must be visible again on return.
    EXPECT_TRUE(pc().video.cursor_visible());
    EXPECT_FALSE(pc().keyboard.has_key());
  }
}

TEST_F(FileEntryHelp, NoticePageIsShownOnEveryCall) {
  type_keys("<Space><Esc>");
  show_file_entry_help();
  // The first call used up the script, so this one stops at its first wait, which must again be
  // the notice page.
  run_until_keys_run_out([] { show_file_entry_help(); });
  EXPECT_EQ(text_at(22, 26, 29), " PRESS SPACE BAR TO CONTINUE ");
  EXPECT_NE(page_line(2).find("Terms of use"), std::string::npos) << page_line(2);
}
