/*
 * Checks the nesting depth from whole listings down to single lines. The layout tests list real
 * source files to the screen stream, so they show how the depth carries from one line to the next.
 * The other two call the condition check and the keyword scan directly, one line at a time and
 * without any output.
 */
#include "listing/reindentation.h"

#include <string>

#include "listing/listing_test_support.h"

namespace {

struct LayoutCase {
  const char* name;
  int style;
  std::string source;
  std::string listing;  // with indentation level 3
};

// Each listing follows from the depth left by the line before. In "two ifs in a row" the first if
// raises it to 1, so the second is written with 3 blanks; that ends the first pending body (0) and
// starts its own (1), so x(); also gets 3, not 6. In "} else {" only the leading brace counts, so
// y(); stands at depth 0 and the next "}" takes the depth to -1.
const LayoutCase kLayoutCases[] = {
    {"body of an if on the next line", 1, "if (a)\nx();\ny();\n", "if (a)\n   x();\ny();\n"},
    {"statement after the condition", 1, "if (a) x();\ny();\n", "if (a) x();\ny();\n"},
    {"else alone, brace below (style 1)", 1, "else\n{\nx();\n}\ny();\n", "else\n{\n   x();\n}\ny();\n"},
    {"else alone, brace below (style 2)", 2, "else\n{\nx();\n}\ny();\n", "else\n   {\n   x();\n   }\ny();\n"},
    {"else and brace on one line", 1, "else {\nx();\n}\n", "else {\n   x();\n}\n"},
    {"do gives no pending body", 1, "do\nx();\nwhile (a);\ny();\n", "do\nx();\nwhile (a);\ny();\n"},
    {"closing brace, else, opening brace", 1, "if (a)\n{\nx();\n} else {\ny();\n}\nz();\n",
     "if (a)\n{\n   x();\n} else {\ny();\n}\nz();\n"},
    {"two ifs in a row", 1, "if (a)\nif (b)\nx();\ny();\n", "if (a)\n   if (b)\n   x();\ny();\n"},
    {"brace in a preprocessor line", 1, "#define B {\nx();\n", "#define B {\nx();\n"},
    {"braces in strings, constants and comments", 1, "s = \"{\";\nc = '{';\n/* { */ x();\ny();\n",
     "s = \"{\";\nc = '{';\n/* { */ x();\ny();\n"},
    {"later lines of a comment are code", 1, "/* start\nstill { comment */\nx();\n",
     "/* start\nstill { comment */\n   x();\n"},
    {"negative levels get no indentation", 1, "}\n}\nx();\n{\ny();\n", "}\n}\nx();\n{\ny();\n"},
    {"leading blanks and tabs replaced", 2, "{\n \t  x();\n\t}\n", "   {\n   x();\n   }\n"},
    {"keyword after punctuation", 1, "x++; if (y)\nz();\nw();\n", "x++; if (y)\n   z();\nw();\n"},
    {"keyword ending a long word", 1, std::string(79, 'a') + "if (x)\nz();\n", std::string(79, 'a') + "if (x)\nz();\n"},
    {"statement in a comment after the condition", 1, "while (a) // wait\nx();\ny();\n",
     "while (a) // wait\n   x();\ny();\n"},
    {"keyword in a line comment", 1, "x = 1; // if this fails\ny();\n", "x = 1; // if this fails\ny();\n"},
    {"line comment after the condition", 2, "if (a) // note\nx();\ny();\n", "if (a) // note\n   x();\ny();\n"},
    {"brace in a line comment", 1, "x(); // {\ny();\n", "x(); // {\ny();\n"},
    {"line comment in a comment's later line", 1, "/* see\nhttp://x { */\ny();\n", "/* see\nhttp://x { */\ny();\n"},
};

class Reindentation : public ListingTest {};

}  // namespace

TEST_F(Reindentation, LayoutsOfTheLineModel) {
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(c.name);
    // add_source appends, so without this each case would list A.C once more for every case before
    // it.
    state.source_files.source_names.clear();
    add_source("A.C", c.source);
    // The indentation level is left at its default, on which the 3 blanks in the table depend.
    state.settings.indent_style = c.style;
    state.settings.right_margin = 0;
    EXPECT_EQ(list_to_screen(), crlf(c.listing));
  }
}

TEST_F(Reindentation, IndentationLevelSetsTheBlanksPerLevel) {
  add_source("A.C", "f()\n{\nif (a)\nx();\n}\n");
  state.settings.indent_style = 1;
  state.settings.listing_indent_level = 5;
  // The "{" is written at depth 0 and raises it to 1, giving the if 1 x 5 blanks; its pending body
  // gives x(); 2 x 5. Style 1 lowers the depth before writing "}".
  EXPECT_EQ(list_to_screen(), crlf("f()\n{\n     if (a)\n          x();\n}\n"));
}

TEST(ControlledStatement, OnTheLineOnlyWhenSomethingFollowsTheClosingParenthesis) {
  struct Case {
    const char* line;
    bool on_line;
  };
  // Without a closing parenthesis that balances, the answer is false, even for " x = 1;". A "/"
  // after it also gives false, whatever follows the comment.
  const Case cases[] = {
      {" (a)\r\n", false},    {" (a) x();\r\n", true},  {" (a) /* c */ x();\r\n", false},
      {" (f(a))\r\n", false}, {" (f(a)) x;\r\n", true}, {"(x);\r\n", true},
      {"\r\n", false},        {" x = 1;\r\n", false},   {" (a)\t \r\n", false},
      {" (a) {\r\n", true},   {" (a\r\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(controlled_statement_on_line(c.line, 0), c.on_line) << c.line;
  }
}

TEST(KeywordScan, BracesAndPendingBodies) {
  struct Case {
    const char* line;
    // Set without raising the level, which starts at 0 in every case.
    bool pending_before;
    int level_after;
    bool pending_after;
  };
  const Case cases[] = {
      {"if (a)\r\n", 0, 1, 1},
      {"if (a)\r\n", 1, 0, 1},  // a pending body never adds a second level
      {"for (;;) {\r\n", 0, 1, 0},
      {"else {\r\n", 0, 1, 0},  // the block takes the single statement's place
      {"} else {\r\n", 0, 0, 0},
      {"x = \"}\\\"}\"; y = '}';\r\n", 0, 0, 0},
      {"a /* { */ b /* {\r\n", 0, 0, 0},
      {"# if {\r\n", 0, 0, 0},
      {"switch (c)\r\n", 0, 1, 1},
      {"do\r\n", 0, 0, 0},
      {"x = 1; // if (a) {\r\n", 0, 0, 0},
      {"s = \"//\"; c = '/'; if (a)\r\n", 0, 1, 1},
      {"{ // }\r\n", 0, 1, 0},
  };
  for (const Case& c : cases) {
    // A new state per case keeps depth and pending body from leaking into the next.
    ListingState listing;
    listing.line = c.line;
    listing.pending_body = c.pending_before;
    scan_line_keywords(listing);
    EXPECT_EQ(listing.nesting_level, c.level_after) << c.line;
    EXPECT_EQ(listing.pending_body, c.pending_after) << c.line;
  }
}
