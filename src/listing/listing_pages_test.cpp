/*
 * Runs the whole listing over small sources and compares the exact output, the screen and the
 * changed settings: indentation styles, page breaks, wrapping, tabs, line ends and runs that end
 * early. Sources add up in the state's file list and a run changes the settings, so a test that
 * lists repeatedly clears the list or starts from a new state. Expected text is written with bare
 * line feeds and converted by crlf, as the listing sends CR LF to each kind of output.
 */
#include "listing/listing_pages.h"

#include <string>
#include <vector>

#include "listing/listing_test_support.h"

namespace {

// A function with tabs, blanks and braces on lines of their own, as LF text.
const std::string kFunction = "main()\n{\n\tint x;\n  if (x)\n {\n  foo();\n   }\n}\n";

// Each line of text preceded by its line number, as the listing numbers them.
std::string numbered(const std::string& text) {
  // The last line of text must end in a line feed too, since the start of the next line is taken
  // from its position.
  std::string out;
  int number = 1;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    char prefix[16];
    // The number takes 4 columns and 3 blanks follow, so text starts at column 7 for numbers up to
    // 9999.
    std::snprintf(prefix, sizeof prefix, "%4d   ", number++);
    out += prefix + text.substr(start, end + 1 - start);
    start = end + 1;
  }
  return out;
}

// "line N" for N = first..last, one per line.
std::string numbered_lines(int first, int last) {
  std::string out;
  for (int n = first; n <= last; ++n) out += "line " + std::to_string(n) + "\n";
  return out;
}

// Holds no form feed: a test puts "\f" before it where a page break is expected, and none before a
// file's first header.
std::string header(const std::string& name, int page) {
  return " C:\\WORK\\" + name + "  " + kDateText + "    Page:  " + std::to_string(page) + "\n\n";
}

struct StyleCase {
  int style;
  const char* listing;
};

// Style 0 keeps the source's own blanks and only turns the tab into 3. Styles 1 and 2 drop the
// leading blanks and indent anew: style 1 sets a brace level with its statement and the body one
// level deeper, style 2 sets brace and body at the same deeper level.
const StyleCase kStyleCases[] = {
    {0, "main()\n{\n   int x;\n  if (x)\n {\n  foo();\n   }\n}\n"},
    {1, "main()\n{\n   int x;\n   if (x)\n   {\n      foo();\n   }\n}\n"},
    {2, "main()\n   {\n   int x;\n   if (x)\n      {\n      foo();\n      }\n   }\n"},
};

class ListingPages : public ListingTest {};

}  // namespace

TEST_F(ListingPages, EachStyleWithAndWithoutLineNumbersFromCrLfAndLfSources) {
  for (const StyleCase& c : kStyleCases) {
    for (int numbers : {0, 1}) {
      for (bool crlf_source : {true, false}) {
        SCOPED_TRACE("style " + std::to_string(c.style) + (numbers ? " numbered" : "") +
                     (crlf_source ? " CR LF" : " LF"));
        // A new state empties the file list; otherwise the sources of earlier rounds would be
        // listed again.
        state = ProgramState();
        state.settings.indent_style = c.style;
        state.settings.supply_line_numbers = numbers;
        // The source is opened with a bare LF read as CR LF, so both forms must give the same
        // listing.
        add_source("A.C", crlf_source ? crlf(kFunction) : kFunction);
        EXPECT_EQ(list_to_screen(), crlf(numbers ? numbered(c.listing) : c.listing));
      }
    }
  }
}

TEST_F(ListingPages, ScreenStartsAfterTheSpacePromptWithoutHeadersOrBreaks) {
  add_source("A.C", numbered_lines(1, 5));
  state.settings.lines_per_page = 3;
  state.settings.initial_form_feed = true;
  state.settings.output_target = "screen";
  when_keys_run_out([&] {
    EXPECT_EQ(row(10), std::string(23, ' ') + "Press <SPACE BAR> to begin listing");
    EXPECT_EQ(attr(0, 0), 23);
    EXPECT_FALSE(pc().video.cursor_visible());
    EXPECT_EQ(pc().console.captured(), "") << "nothing is listed before the Space";
    // Keys other than Space are read and ignored, so x and Enter must not start the listing.
    type_keys("x<Enter><Space>");
  });
  // The result is -1 when the listing returns normally, and the exit code when it ends the
  // program.
  EXPECT_EQ(list(), -1);
  EXPECT_EQ(state.settings.output_target, "SCREEN");
  EXPECT_EQ(pc().console.captured(), crlf("\f" + numbered_lines(1, 5))) << "no post form feed on the screen";
  EXPECT_EQ(state.settings.lines_per_page, 2);
  EXPECT_TRUE(pc().video.cursor_visible());
}

TEST_F(ListingPages, ScreenStreamOnTheTerminalTeletypesOntoTheScreen) {
  use_screen_console();
  add_source("A.C", numbered_lines(1, 30));
  state.settings.initial_form_feed = true;
  state.settings.output_target = "SCREEN";
  type_keys("<Space>");
  EXPECT_EQ(list(), -1);
  // 31 output lines and the empty row after the last one scrolled the
  // first lines away; the form feed shows as its glyph.
  EXPECT_EQ(row(0), "line 7");
  EXPECT_EQ(row(23), "line 30");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(attr(23, 0), 23);
  EXPECT_EQ(pc().console.captured(), "");
  use_screen_console();
  add_source("B.C", "x\n");
  // Replaces the list, so that A.C is not listed a second time.
  state.source_files.source_names = {"C:\\WORK\\B.C"};
  type_keys("<Space>");
  EXPECT_EQ(list(), -1);
  // The listing clears the screen first, and the form feed then takes up one cell in front of the
  // text.
  EXPECT_EQ(row(0), "\u2640x");
}

TEST_F(ListingPages, PrinterPagesWithHeadersAcrossTwoFiles) {
  add_source("A.C", numbered_lines(1, 7));
  add_source("B.C", numbered_lines(1, 2));
  state.settings.lines_per_page = 4;
  state.settings.supply_line_numbers = true;
  // Lowered to 3: breaks before the 3rd and 6th lines of each file; page
  // numbers run on into the second file.
  EXPECT_EQ(list_to_printer(),
            crlf(header("A.C", 1) + "   1   line 1\n   2   line 2\n" + "\f" + header("A.C", 2) +
                 "   3   line 3\n   4   line 4\n   5   line 5\n" + "\f" + header("A.C", 3) +
                 "   6   line 6\n   7   line 7\n" + "\f" + header("B.C", 3) + "   1   line 1\n   2   line 2\n" + "\f"));
  const std::string progress = "Printing source file: C:\\WORK\\B.C ";
  EXPECT_EQ(text_at(9, 40 - static_cast<int>(progress.size()) / 2, static_cast<int>(progress.size())), progress);
  // The progress display clears rows 9 to 12, not only the row of its text.
  EXPECT_EQ(attr(12, 0), 23);
}

TEST_F(ListingPages, SixtyLinesPerPageBreakBeforeLines59And118) {
  add_source("A.C", numbered_lines(1, 130));
  // Without the post form feed, each "\f" in the output is a page break with a "line" after it,
  // which the search below relies on.
  state.settings.post_form_feed = false;
  std::string out = list_to_printer();
  EXPECT_EQ(state.settings.lines_per_page, 59);
  std::vector<std::string> after_breaks;
  for (size_t at = out.find('\f'); at != std::string::npos; at = out.find('\f', at + 1)) {
    // The header has no "line" in it, so this finds the first listed line of the new page.
    size_t text = out.find("line", at);
    after_breaks.push_back(out.substr(text, out.find('\r', text) - text));
    // The extra 1 is the form feed. The break was already added to after_breaks, so the first one
    // gives size 1 and page 2.
    EXPECT_EQ(out.substr(at, crlf(header("A.C", 1)).size() + 1),
              "\f" + crlf(header("A.C", static_cast<int>(after_breaks.size()) + 1)));
  }
  EXPECT_EQ(after_breaks, (std::vector<std::string>{"line 59", "line 118"}));
  EXPECT_EQ(out.substr(0, crlf(header("A.C", 1)).size() + 8), crlf(header("A.C", 1)) + "line 1\r\n");
}

TEST_F(ListingPages, LinesPerPageZeroOrOneGiveNoBreaks) {
  // 0 stays as it is and 1 is lowered to 0, which also means no breaks.
  for (int lines : {0, 1}) {
    SCOPED_TRACE(lines);
    state.source_files.source_names.clear();
    add_source("A.C", numbered_lines(1, 3));
    state.settings.lines_per_page = lines;
    state.settings.post_form_feed = false;
    EXPECT_EQ(list_to_file(), crlf(header("A.C", 1) + numbered_lines(1, 3)));
    EXPECT_EQ(state.settings.lines_per_page, 0);
  }
}

TEST_F(ListingPages, FileOutputUpperCasedWithProgressAndFormFeeds) {
  add_source("A.C", "int a;\n");
  state.settings.initial_form_feed = true;
  state.settings.output_target = "c:/work/out.txt";
  EXPECT_EQ(list(), -1);
  // The setting keeps its slashes; they are turned into backslashes only for opening the file.
  EXPECT_EQ(state.settings.output_target, "C:/WORK/OUT.TXT");
  EXPECT_EQ(read_host_file("C:\\WORK\\OUT.TXT"), crlf("\f" + header("A.C", 1) + "int a;\n\f"));
  const std::string progress = "Source file: C:\\WORK\\A.C    Being written to: C:/WORK/OUT.TXT";
  EXPECT_EQ(row(9), std::string(40 - progress.size() / 2, ' ') + progress);
  EXPECT_TRUE(pc().video.cursor_visible()) << "shown again at the end";
}

TEST_F(ListingPages, FileIsEmptiedFirst) {
  // Longer than the new listing, so a file written over without being emptied would still show the
  // old end.
  write_host_file("C:\\WORK\\OUT.TXT", "old text that is longer than the listing\r\n");
  add_source("A.C", "x\n");
  state.settings.post_form_feed = false;
  EXPECT_EQ(list_to_file(), crlf(header("A.C", 1) + "x\n"));
}

TEST_F(ListingPages, PageHeaderDateIsTheFileTimeInDirColumns) {
  add_source("A.C", "x\n");
  set_host_file_time("C:\\WORK\\A.C", local_time(2026, 3, 7, 12, 0));
  state.settings.post_form_feed = false;
  // The month is padded to 2 columns, so 3 blanks stand between name and date, and noon reads
  // 12:00p.
  EXPECT_EQ(list_to_printer(), crlf(" C:\\WORK\\A.C   3-07-26  12:00p    Page:  1\n\nx\n"));
}

struct WrapCase {
  const char* name;
  int right_margin;
  int line_numbers;
  int style;
  const char* source;
  const char* listing;
};

// With margin 20 and 7 columns of line number, 13 characters fit: a to m, n to z, then 0123. A
// text that ends exactly on the margin still wraps, which leaves an empty continuation line.
// Indented by 3 at margin 10, a line holds 7 characters, and the continuation starts under the
// text.
const WrapCase kWrapCases[] = {
    {"numbers and a 30-character text at 20", 20, 1, 0, "abcdefghijklmnopqrstuvwxyz0123\nnext\n",
     "   1   abcdefghijklm\n       nopqrstuvwxyz\n       0123\n   2   next\n"},
    {"text ending on the margin", 10, 0, 0, "abcdefghij\nk\n", "abcdefghij\n\nk\n"},
    {"continuation under the indented text", 10, 0, 1, "{\nabcdefghijkl\n}\n", "{\n   abcdefg\n   hijkl\n}\n"},
    {"margin 0 never wraps", 0, 1, 0, "abcdefghijklmnopqrstuvwxyz\n", "   1   abcdefghijklmnopqrstuvwxyz\n"},
};

TEST_F(ListingPages, WrappingAtTheRightMargin) {
  for (const WrapCase& c : kWrapCases) {
    SCOPED_TRACE(c.name);
    state.source_files.source_names.clear();
    add_source("A.C", c.source);
    state.settings.right_margin = c.right_margin;
    state.settings.supply_line_numbers = c.line_numbers;
    state.settings.indent_style = c.style;
    EXPECT_EQ(list_to_screen(), crlf(c.listing));
  }
}

TEST_F(ListingPages, ContinuationLinesCountOnThePage) {
  add_source("A.C", "abcdefghij\nk\n");
  state.settings.right_margin = 4;
  state.settings.lines_per_page = 4;
  EXPECT_EQ(list_to_printer(), crlf(header("A.C", 1) + "abcd\nefgh\n\f" + header("A.C", 2) + "ij\nk\n\f"));
}

TEST_F(ListingPages, StyleZeroTabsBecomeBlanksInTheirPlace) {
  add_source("A.C", "\ta\tb\n");
  state.settings.supply_line_numbers = true;
  // The text becomes 3 blanks, a, 3 blanks, b. After 7 columns of number 5 characters fit, so the
  // second tab's blanks are split, 1 before the wrap and 2 after it.
  state.settings.right_margin = 12;
  // The blanks wrap with the text, after the line number.
  EXPECT_EQ(list_to_screen(), crlf("   1      a \n         b\n"));
  state.settings.listing_indent_level = 0;
  state.settings.right_margin = 80;
  EXPECT_EQ(list_to_screen(), crlf("   1   ab\n"));
}

TEST_F(ListingPages, StylesOneAndTwoKeepTabsInsideTheLine) {
  add_source("A.C", "\t a\tb\n");
  // The tab and blank at the start are removed; the tab between a and b passes through unchanged.
  state.settings.indent_style = 1;
  EXPECT_EQ(list_to_screen(), crlf("a\tb\n"));
}

TEST_F(ListingPages, LastLineWithoutLineEndIsListed) {
  // The missing line end is supplied, so B.C begins on a line of its own, with its numbers from 1
  // again.
  add_source("A.C", "int a;\r\n}");
  add_source("B.C", "x\n\ty");
  state.settings.supply_line_numbers = true;
  EXPECT_EQ(list_to_screen(), crlf("   1   int a;\n   2   }\n   1   x\n   2      y\n"));
}

TEST_F(ListingPages, TextAfterALoneCrStaysOnItsLineAfterABlank) {
  struct Case {
    const char* source;
    const char* listed;
  };
  // A CR is a line end only with an LF behind it. In "x\r\r\ny\n" the first CR becomes a blank and
  // the second ends the line. In "one\r\ttwo\nthree\n" one blank for the CR and 3 for the tab make
  // 4.
  const Case cases[] = {
      {"int a = 1;\rint b = 2;\n", "   1   int a = 1; int b = 2;\n"},
      {"a;\rb;\rc;\r", "   1   a; b; c;\n"},  // a file of lone CRs is one line
      {"x\r\r\ny\n", "   1   x \n   2   y\n"},
      {"one\r\ttwo\nthree\n", "   1   one    two\n   2   three\n"},
  };
  state.settings.supply_line_numbers = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    state.source_files.source_names.clear();
    add_source("A.C", c.source);
    EXPECT_EQ(list_to_screen(), crlf(c.listed));
  }
}

TEST_F(ListingPages, LinesLongerThanTheOldBufferAreListedWhole) {
  std::string long_line(700, 'q');
  add_source("A.C", long_line + "\nnext\n");
  state.settings.right_margin = 0;
  EXPECT_EQ(list_to_screen(), crlf(long_line + "\nnext\n"));
  state.settings.right_margin = 500;
  EXPECT_EQ(list_to_screen(), crlf(std::string(500, 'q') + "\n" + std::string(200, 'q') + "\nnext\n"));
}

// The reader refills its buffer after every 64 KB of the file, so a line
// there is read in parts: each way of cutting one lists as it does uncut.
TEST_F(ListingPages, LinesCutWhereTheReaderRefillsListAsUncut) {
  // The pieces hold CR LF pairs, lone CRs and tabs, so that the cut falls before, inside or after
  // them.
  const char* const kCut[] = {"a\rb\n", "x\r\n", "x\n", "\t\ty\n", "one\r\ttwo\n", "x\r\r\ny\n", "\r\n\r\n", "end\r"};
  auto listing_of = [&](const std::string& source) {
    state.source_files.source_names.clear();
    add_source("A.C", source);
    return list_to_screen();
  };
  state.settings.right_margin = 0;
  // Style 0 replaces tabs while reading; style 2 leaves them and strips the line's start once it
  // is whole.
  for (int style : {0, 2}) {
    state.settings.indent_style = style;
    for (const char* text : kCut) {
      for (size_t short_by : {1, 2, 3}) {
        SCOPED_TRACE("style " + std::to_string(style) + ", " + std::to_string(short_by) +
                     " bytes before the refill: " + text);
        // Lines of 64 bytes up to short_by bytes before the refill.
        std::string lines;
        while (lines.size() < platform::InputFile::kBufferSize) lines += std::string(63, 'f') + "\n";
        // Takes short_by characters out just before the last line feed. With 2, the "a\r" of
        // "a\rb\n" fills the buffer, and whether that CR becomes a blank is known only from the b
        // after the refill.
        lines.erase(lines.size() - 1 - short_by, short_by);
        // Screen output has no headers, page numbers or post form feed, so the listings of the two
        // parts can simply be joined.
        EXPECT_EQ(listing_of(lines + text), listing_of(lines) + listing_of(text));
      }
    }
  }
  // One byte less than the buffer, so each CR is the last byte of a full buffer and must wait for
  // the next one to become a blank.
  const std::string half(platform::InputFile::kBufferSize - 1, 'q');
  EXPECT_EQ(listing_of(half + "\r" + half + "\r" + half + "\n"), crlf(half + " " + half + " " + half + "\n"))
      << "a line over three refills with lone CRs where two of them fall";
}

TEST_F(ListingPages, EmptyFileGivesOnlyItsHeaderAndFormFeed) {
  add_source("A.C", "");
  // The header alone counts as something written, so the form feed follows.
  EXPECT_EQ(list_to_file(), crlf(header("A.C", 1) + "\f"));
}

TEST_F(ListingPages, OutputThatCannotBeOpenedEndsTheRun) {
  struct Case {
    const char* target;
    const char* message;
  };
  for (Case c : {Case{"c:\\nowhere\\out.txt", "Couldn't open C:\\NOWHERE\\OUT.TXT as the output file"},
                 Case{"printer", "Couldn't open PRINTER as the output file"}}) {
    SCOPED_TRACE(c.target);
    // The second round adds A.C again without effect, since the run ends at the output, before a
    // source is opened.
    add_source("A.C", "x\n");
    state.settings.output_target = c.target;
    EXPECT_EQ(list(), 0);
    const std::string message = c.message;
    EXPECT_EQ(row(10), std::string(40 - message.size() / 2, ' ') + message);
    EXPECT_EQ(attr(0, 0), 23);
    EXPECT_EQ(pc().video.cursor_row(), 0);
    EXPECT_EQ(pc().video.cursor_column(), 0);
  }
}

TEST_F(ListingPages, OutputThatCannotTakeTheListingEndsTheRunWithTheMessage) {
  add_source("A.C", "x\n");
  // This device opens but refuses the data. The short listing is held in memory until the output
  // is closed, so the failure shows only then.
  pc().printer = platform::Printer("/dev/full");
  state.settings.output_target = "PRINTER";
  EXPECT_EQ(list(), 0);
  const std::string message = "Couldn't write PRINTER as the output file";
  EXPECT_EQ(row(10), std::string(40 - message.size() / 2, ' ') + message);
}

TEST_F(ListingPages, SourceThatCannotBeOpenedEndsTheRunAtTheCursor) {
  add_source("A.C", "x\n");
  state.source_files.source_names.push_back("C:\\WORK\\GONE.C");
  state.settings.output_target = "C:\\WORK\\OUT.TXT";
  EXPECT_EQ(list(), 0);
  // The progress of A.C left the cursor after its text on row 9.
  const std::string progress = "Source file: C:\\WORK\\A.C    Being written to: C:\\WORK\\OUT.TXT";
  // The progress text has 61 characters and starts at column 10, so the cursor is at column 71.
  // The 9 columns left take "Can't ope" and the rest goes to row 10.
  const int column = 40 - static_cast<int>(progress.size()) / 2 + static_cast<int>(progress.size());
  // The message wraps at column 79 onto the next row.
  EXPECT_EQ(text_at(9, column, 80 - column) + row(10), "Can't open C:\\WORK\\GONE.C");
  // A.C was finished, form feed included, before the next file was tried, and bytes still held are
  // written out as the run ends.
  EXPECT_EQ(read_host_file("C:\\WORK\\OUT.TXT"), crlf(header("A.C", 1) + "x\n\f")) << "what was listed is kept";
}
