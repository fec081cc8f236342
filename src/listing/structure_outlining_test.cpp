#include "listing/structure_outlining.h"

#include <string>

#include "listing/listing_test_support.h"

namespace {

// The function of the outline's examples, with blanks and a tab that the
// styles 1 and 2 throw away.
const std::string kFunction = "main()\n{\n\tint x;\n  if (x)\n {\n  foo();\n   }\n}\n";

struct OutlineCase {
  int style;
  int line_numbers;
  const char* listing;  // indentation level 3
};

const OutlineCase kOutlineCases[] = {
    {1, 0, "main()\n+--{\n|     int x;\n|     if (x)\n|  +--{\n|  |     foo();\n|  +--}\n+--}\n"},
    {2, 0, "main()\n+-----{\n|     int x;\n|     if (x)\n|  +-----{\n|  |     foo();\n|  +-----}\n+-----}\n"},
    {1, 1,
     "   1   main()\n   2   +--{\n   3   |     int x;\n   4   |     if (x)\n   5   |  +--{\n   6   |  |     foo();\n"
     "   7   |  +--}\n   8   +--}\n"},
    // Style 0 keeps the text as it is; the corners follow block_opened as
    // the style leaves it, so they do not pair.
    {0, 0, "main()\n+--{\n|     int x;\n|    if (x)\n|  +-- {\n|  |    foo();\n|  |  +--   }\n+--}\n"},
};

class StructureOutlining : public ListingTest {
 protected:
  StructureOutlining() { state.settings.structure_outlining = true; }
};

}  // namespace

TEST_F(StructureOutlining, BarsAndCornersInEachStyle) {
  for (const OutlineCase& c : kOutlineCases) {
    SCOPED_TRACE("style " + std::to_string(c.style) + (c.line_numbers ? " numbered" : ""));
    state.source_files.source_names.clear();
    add_source("A.C", kFunction);
    state.settings.indent_style = c.style;
    state.settings.supply_line_numbers = c.line_numbers;
    EXPECT_EQ(list_to_screen(), crlf(c.listing));
  }
}

TEST_F(StructureOutlining, LinesWithBracesInsideThem) {
  add_source("A.C", "f()\n{\nx = { 1 };\nc = '{';\ns = \"{\";\n}\ng()\n{\nif (x) {\ny();\n}\n}\n");
  state.settings.indent_style = 1;
  EXPECT_EQ(list_to_screen(), crlf("f()\n"
                                   "+--{\n"
                                   "|     x = { 1 };\n"  // both braces: no corner, indentation kept
                                   "|     c = '{';\n"    // single quotes hide the brace
                                   "|  +--s = \"{\";\n"  // double quotes do not
                                   "+--}\n"
                                   "g()\n"
                                   "+--{\n"
                                   "|  +--if (x) {\n"  // code and a brace: corner, no indentation
                                   "|  |     y();\n"
                                   "|  +--}\n"
                                   "+--}\n"));
}

TEST_F(StructureOutlining, LevelZeroBarsAreCountedInTheColumns) {
  add_source("A.C", "{\nabcdef\n}\n");
  state.settings.indent_style = 1;
  state.settings.listing_indent_level = 0;
  state.settings.right_margin = 5;
  // The bar takes a column even with no blanks after it, so the text wraps
  // at the margin.
  EXPECT_EQ(list_to_screen(), crlf("+--{\n|abcd\n ef\n+--}\n"));
}

TEST_F(StructureOutlining, PendingBodyInsideABlock) {
  add_source("A.C", "f()\n{\nif (a)\nx();\ny();\n}\n");
  state.settings.indent_style = 2;
  EXPECT_EQ(list_to_screen(), crlf("f()\n+-----{\n|     if (a)\n|        x();\n|     y();\n+-----}\n"));
}
