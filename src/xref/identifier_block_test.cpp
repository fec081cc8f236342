/*
 * Runs write_identifier_blocks on small tables built by hand and compares the bytes that reach the
 * output with text written out in full, so that a blank, wrap or page break out of place fails a
 * test. Layout rules of a single block are the rows of one parameterized test, written without a
 * page count. Separate tests cover what needs several identifiers, a page count, another line end
 * or a long output. In each of them the table is filled first, then the settings are set, and one
 * call writes every block; put_identifier, CapturedOutput and crlf come from the shared test
 * support.
 */
#include "xref/identifier_block.h"

#include <gtest/gtest.h>

#include <cctype>

#include "xref/xref_test_support.h"

namespace {

// Files 0 and 1 of the places below. With the blank after it, the first name takes 7 columns and
// the second 11, which the wrap positions in the expected texts depend on.
SourceFileList two_sources() { return SourceFileList{{"C:\\A.C", "C:\\SRC\\B.C"}}; }

// One layout of a single identifier called "name". The description also becomes the test's name,
// so it has to stay unique among the rows once test_name has reduced it to letters and digits.
struct BlockCase {
  const char* what;
  int left_margin;
  int indent_level;
  int right_margin;
  int include_line_numbers;
  // Takes the place of the name of file 0; file 1 keeps the one from two_sources.
  const char* source_0;
  IdentifierKind kind;
  // Each place is a file index and a line number, a negative number marking a definition: {0, -3}
  // is written as ">>3". A file is named again when the places come back to it after another.
  std::vector<Place> places;
  std::string expected;  // "\n" stands for CR LF
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of BlockCase; without it a failure would show the struct's raw bytes.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.what; }

// A case's description as a test name: "files 0, 1, 0" gives Files010.
std::string test_name(const std::string& what) {
  // GoogleTest accepts only letters, digits and underscores in a parameter's name and needs each
  // name to be unique within the suite. Descriptions that differ only in blanks or punctuation
  // would therefore collide, and one without a letter or digit would give an empty name, which is
  // refused.
  std::string name;
  bool start = true;
  for (char c : what) {
    // The cast matters: a negative char passed to isalnum or toupper is undefined behaviour.
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      start = true;
      continue;
    }
    // toupper leaves a digit as it is, so only a letter that begins a word changes.
    name += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    start = false;
  }
  return name;
}

class IdentifierBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(IdentifierBlockTest, WritesTheBlock) {
  const BlockCase& c = GetParam();
  IdentifierTable table;
  // Slot 7 rather than 0 leaves unused slots ahead of the name, and the expected texts have
  // nothing for them.
  put_identifier(table, 7, "name", c.kind, c.places);
  RunSettings settings;
  settings.left_margin = c.left_margin;
  settings.id_list_indent_level = c.indent_level;
  settings.right_margin = c.right_margin;
  settings.include_line_numbers = c.include_line_numbers;
  SourceFileList sources = two_sources();
  sources.source_names[0] = c.source_0;
  CapturedOutput out;
  // With a null page no lines are counted and no form feeds appear, so the rows see wrapping
  // alone.
  write_identifier_blocks(out.file(), table, settings, sources, nullptr);
  EXPECT_EQ(out.bytes(), crlf(c.expected)) << c.what;
}

using K = IdentifierKind;

// A line wraps after an item once its column passes right_margin - 7, and before a file name that
// would pass right_margin - 5, but only if another occurrence follows. At margin 30 the limit is
// 23: 5 blanks and the 7 columns of the name make 12, and four numbers of 3 columns reach 24, so
// 14 starts a new line. At margin 0 every check passes the limit, which gives a line of blanks
// before the name and one number a line. The last occurrence never wraps, even when it brings a
// new file name.
INSTANTIATE_TEST_SUITE_P(
    Layouts, IdentifierBlockTest,
    ::testing::Values(BlockCase{"definition mark",
                                0,
                                5,
                                80,
                                1,
                                "C:\\A.C",
                                K::Function,
                                {{0, -3}, {0, 9}},
                                "name : Function\n"
                                "     C:\\A.C >>3 9 \n"},
                      BlockCase{"files 0, 1, 0",
                                0,
                                5,
                                80,
                                1,
                                "C:\\A.C",
                                K::Variable,
                                {{0, 1}, {1, 2}, {0, 3}},
                                "name : Variable\n"
                                "     C:\\A.C 1 C:\\SRC\\B.C 2 C:\\A.C 3 \n"},
                      BlockCase{"next file from its first line",
                                0,
                                5,
                                80,
                                1,
                                "C:\\A.C",
                                K::Variable,
                                {{0, 5}, {1, 1}, {1, 2}},
                                "name : Variable\n"
                                "     C:\\A.C 5 C:\\SRC\\B.C 1 2 \n"},
                      BlockCase{"defined name",
                                0,
                                5,
                                80,
                                1,
                                "C:\\A.C",
                                K::Defined,
                                {{1, 12}},
                                "name : #defined\n"
                                "     C:\\SRC\\B.C 12 \n"},
                      BlockCase{"without line numbers", 0, 5, 80, 0, "C:\\A.C", K::Function, {}, "name : Function\n"},
                      BlockCase{"left margin 10, indentation 5",
                                10,
                                5,
                                80,
                                1,
                                "C:\\A.C",
                                K::Variable,
                                {{0, 4}},
                                "          name : Variable\n"
                                "               C:\\A.C 4 \n"},
                      BlockCase{"indentation 0",
                                0,
                                0,
                                80,
                                1,
                                "C:\\A.C",
                                K::Variable,
                                {{0, 4}},
                                "name : Variable\n"
                                "C:\\A.C 4 \n"},
                      BlockCase{"right margin 0, one file",
                                0,
                                5,
                                0,
                                1,
                                "C:\\A.C",
                                K::Variable,
                                {{0, 1}, {0, 2}},
                                "name : Variable\n"
                                "     \n"
                                "     C:\\A.C \n"
                                "     1 \n"
                                "     2 \n"},
                      BlockCase{"right margin 0, last occurrence in a new file",
                                0,
                                5,
                                0,
                                1,
                                "C:\\A.C",
                                K::Variable,
                                {{0, 1}, {1, 2}},
                                "name : Variable\n"
                                "     \n"
                                "     C:\\A.C \n"
                                "     1 \n"
                                "     C:\\SRC\\B.C 2 \n"},
                      BlockCase{"long file name wraps first",
                                0,
                                5,
                                20,
                                1,
                                "C:\\LONGNAME\\FILE.C",
                                K::Variable,
                                {{0, 1}, {0, 2}},
                                "name : Variable\n"
                                "     \n"
                                "     C:\\LONGNAME\\FILE.C \n"
                                "     1 2 \n"},
                      BlockCase{"long file name of the only occurrence",
                                0,
                                5,
                                20,
                                1,
                                "C:\\LONGNAME\\FILE.C",
                                K::Variable,
                                {{0, 1}},
                                "name : Variable\n"
                                "     C:\\LONGNAME\\FILE.C 1 \n"},
                      BlockCase{"line numbers wrap",
                                0,
                                5,
                                30,
                                1,
                                "C:\\A.C",
                                K::Variable,
                                {{0, 10}, {0, 11}, {0, 12}, {0, 13}, {0, 14}, {0, -15}},
                                "name : Variable\n"
                                "     C:\\A.C 10 11 12 13 \n"
                                "     14 >>15 \n"},
                      BlockCase{"line numbers of every length",
                                0,
                                5,
                                200,
                                1,
                                "C:\\A.C",
                                K::Variable,
                                {{0, 1},
                                 {0, 9},
                                 {0, 10},
                                 {0, 99},
                                 {0, 100},
                                 {0, -999},
                                 {0, 1000},
                                 {0, 9999},
                                 {0, 10000},
                                 {0, -65536},
                                 {0, 1073741823}},
                                "name : Variable\n"
                                "     C:\\A.C 1 9 10 99 100 >>999 1000 9999 10000 >>65536 1073741823 \n"},
                      BlockCase{"per-cent signs are text",
                                0,
                                5,
                                80,
                                1,
                                "C:\\100%S.C",
                                K::Variable,
                                {{0, 1}},
                                "name : Variable\n"
                                "     C:\\100%S.C 1 \n"}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return test_name(info.param.what); });

// The identifiers are put in out of slot order, and slot 3999 between two of them stays unused.
// The "%d" in a name has to come out as plain text.
TEST(IdentifierBlocks, UsedSlotsInSlotOrderWithNoEmptyLineBetween) {
  IdentifierTable table;
  put_identifier(table, 3998, "alpha", K::Variable, {{0, 2}});
  put_identifier(table, 4000, "gamma", K::Function, {{1, -8}});
  put_identifier(table, 0, "Beta%d", K::Defined, {{0, 1}});
  CapturedOutput out;
  write_identifier_blocks(out.file(), table, RunSettings{}, two_sources(), nullptr);
  EXPECT_EQ(out.bytes(), crlf("Beta%d : #defined\n"
                              "     C:\\A.C 1 \n"
                              "alpha : Variable\n"
                              "     C:\\A.C 2 \n"
                              "gamma : Function\n"
                              "     C:\\SRC\\B.C >>8 \n"));
}

// Names of every length around the steps the name line is copied in, and
// past the longest whose length the table keeps, after a left margin.
TEST(IdentifierBlocks, NameLineOfAnyLength) {
  // The writer copies a name in steps of 16 bytes and lets the next text overwrite the excess: a
  // name of 17 moves 32 bytes, and the kind then covers the last 15. The lengths lie on both sides
  // of a step's end and of 255, beyond which the writer takes the path that appends the name
  // without steps.
  for (size_t length : {1, 15, 16, 17, 32, 255, 256, 300}) {
    IdentifierTable table;
    std::string name(length, 'n');
    // A last letter unlike the others shows a name cut short or overwritten at its end.
    name.back() = 'Z';
    put_identifier(table, 0, name, K::Defined, {{0, 4}});
    RunSettings settings;
    // The margin is itself copied as a whole step, so the name has to start over its excess, at
    // the fourth byte. The occurrence line is indented by the margin and the indent level
    // together, 3 + 5 = 8 blanks.
    settings.left_margin = 3;
    CapturedOutput out;
    write_identifier_blocks(out.file(), table, settings, two_sources(), nullptr);
    EXPECT_EQ(out.bytes(), crlf("   " + name + " : #defined\n        C:\\A.C 4 \n")) << length;
  }
}

TEST(IdentifierBlocks, EmptyTableWritesNothing) {
  IdentifierTable table;
  CapturedOutput out;
  // Starts in the middle of a page, so that a count that was reset or advanced would show.
  PageCount page{60, 5};
  write_identifier_blocks(out.file(), table, RunSettings{}, two_sources(), &page);
  EXPECT_EQ(out.bytes(), "");
  EXPECT_EQ(page.line, 5);
}

// Right margin 20 puts "1" alone, then "2" to "6", then "7 8" on lines.
std::vector<Place> eight_lines_in_file_0() {
  std::vector<Place> places;
  for (int line = 1; line <= 8; ++line) places.push_back({0, line});
  return places;
}

TEST(IdentifierBlocks, PageBreakInsideTheOccurrencesWritesTheIndentationAgain) {
  IdentifierTable table;
  put_identifier(table, 0, "a", K::Variable, eight_lines_in_file_0());
  put_identifier(table, 1, "b", K::Variable, {{1, 5}});
  RunSettings settings;
  // The item limit becomes 20 - 7 = 13. Indentation and file name take 12 columns and "1 " reaches
  // 14, which wraps; from column 5, the five items "2 " to "6 " reach 15 and wrap again.
  settings.right_margin = 20;
  CapturedOutput out;
  // The name line and the line with 1 fill the page of 2. The wrap has already written the next
  // line's indentation when the count reaches 3, and the break waits for the next occurrence,
  // hence blanks on both sides of the form feed. The second page fills as the block ends, so its
  // form feed comes straight after the line end and before the next name.
  PageCount page{2, 1};
  write_identifier_blocks(out.file(), table, settings, two_sources(), &page);
  EXPECT_EQ(out.bytes(), crlf("a : Variable\n"
                              "     C:\\A.C 1 \n"
                              "     \f     2 3 4 5 6 \n"
                              "     7 8 \n"
                              "\f"
                              "b : Variable\n"
                              "     C:\\SRC\\B.C 5 \n"
                              "\f"));
  // The form feed after the last block has set the count back to the first line of a new page.
  EXPECT_EQ(page.line, 1);
}

// The blocks end their lines as the output file does: CR LF in a text
// file (the report's and the list file's), LF in a binary one.
TEST(IdentifierBlocks, LinesEndAsTheOutputFileEndsThem) {
  IdentifierTable table;
  put_identifier(table, 0, "a", K::Variable, eight_lines_in_file_0());
  put_identifier(table, 1, "b", K::Function, {{1, -5}});
  RunSettings settings;
  settings.right_margin = 20;
  const std::string expected =
      "a : Variable\n"
      "     C:\\A.C 1 \n"
      "     \f     2 3 4 5 6 \n"
      "     7 8 \n"
      "\f"
      "b : Function\n"
      "     C:\\SRC\\B.C >>5 \n"
      "\f";
  // The line end takes no part in the column count, so both kinds of file wrap and break pages at
  // the same places and one expected text serves for both.
  for (platform::Translation translation : {platform::Translation::Text, platform::Translation::Binary}) {
    CapturedOutput out(translation);
    // Made anew for each pass, because the writer advances it.
    PageCount page{2, 1};
    write_identifier_blocks(out.file(), table, settings, two_sources(), &page);
    EXPECT_EQ(out.bytes(), translation == platform::Translation::Text ? crlf(expected) : expected);
  }
}

TEST(IdentifierBlocks, NoPageBreaksWithoutLinesPerPageOrWithoutLineNumbers) {
  IdentifierTable table;
  put_identifier(table, 0, "a", K::Variable, eight_lines_in_file_0());
  RunSettings settings;
  settings.right_margin = 20;
  CapturedOutput unpaged;
  // 0 lines a page turns off the breaks but not the counting: the four lines written take the
  // count from 1 to 5.
  PageCount page{0, 1};
  write_identifier_blocks(unpaged.file(), table, settings, two_sources(), &page);
  EXPECT_EQ(unpaged.bytes(), crlf("a : Variable\n"
                                  "     C:\\A.C 1 \n"
                                  "     2 3 4 5 6 \n"
                                  "     7 8 \n"));
  EXPECT_EQ(page.line, 5);

  settings.include_line_numbers = false;
  CapturedOutput names_only;
  // Lines are counted while occurrences are written, the name line included. With line numbers off
  // that step is skipped, so even a page of one line neither breaks nor advances.
  PageCount short_page{1, 1};
  write_identifier_blocks(names_only.file(), table, settings, two_sources(), &short_page);
  EXPECT_EQ(names_only.bytes(), crlf("a : Variable\n"));
  EXPECT_EQ(short_page.line, 1);
}

// A report of megabytes is gathered in larger pieces once its first
// megabyte is written, each piece ending where the file reaches a multiple
// of its size (the report's head comes before the first); no line is lost
// or moved where the pieces end or change.
TEST(IdentifierBlocks, ReportOfMegabytesKeepsEveryLineInOrder) {
  IdentifierTable table;
  std::vector<Place> places;
  // Numbers up to 9999 come from the writer's table of ready items, while 10000 is converted digit
  // by digit, so each block uses both ways.
  for (int line = 1; line <= 10000; ++line) places.push_back({0, line});
  std::string expected = "40 names\n";
  for (int slot = 0; slot < 40; ++slot) {
    const std::string name = "n" + std::to_string(slot);
    put_identifier(table, slot, name, K::Variable, places);
    // At right margin 0 the line wraps before the file name and again after it, which leaves a
    // line of blanks first and the name alone on the next.
    expected += name + " : Variable\n     \n     C:\\A.C \n";
    for (int line = 1; line <= 10000; ++line) expected += "     " + std::to_string(line) + " \n";
  }
  RunSettings settings;
  settings.right_margin = 0;  // one line a number
  CapturedOutput out;
  // Bytes already in the file make the writer's first piece shorter by as many, so that it still
  // ends on a multiple of the piece size.
  out.file().write("40 names\n");
  write_identifier_blocks(out.file(), table, settings, two_sources(), nullptr);
  // Guards the test itself: the output has to run well past 1 MB, where the writer changes to
  // pieces of 256 KB, for many of the larger pieces to be written. The size is taken before the
  // CRs are added, so the real output is longer still.
  ASSERT_GT(expected.size(), size_t{4} << 20);
  // Compared as a plain condition, so that a mismatch does not print two texts of over 4 MB.
  EXPECT_TRUE(out.bytes() == crlf(expected));
}

}  // namespace
