#include "listing/listing_pages.h"

#include <string>
#include <vector>

#include "listing/listing_test_support.h"

namespace {

// A function with tabs, blanks and braces on lines of their own, as LF text.
const std::string kFunction = "main()\n{\n\tint x;\n  if (x)\n {\n  foo();\n   }\n}\n";

// Each line of text preceded by its line number, as the listing numbers them.
std::string numbered(const std::string& text) {
  std::string out;
  int number = 1;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    char prefix[16];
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

std::string header(const std::string& name, int page) {
  return " C:\\WORK\\" + name + "  " + kDateText + "    Page:  " + std::to_string(page) + "\n\n";
}

struct StyleCase {
  int style;
  const char* listing;
};

const StyleCase kStyleCases[] = {
    {0, "main()\n{\n   int x;\n  if (x)\n {\n  foo();\n   }\n}\n"},
    {1, "main()\n{\n   int x;\n   if (x)\n   {\n      foo();\n   }\n}\n"},
    {2, "main()\n   {\n   int x;\n   if (x)\n      {\n      foo();\n      }\n   }\n"},
};

}  // namespace

TEST_F(ListingTest, EachStyleWithAndWithoutLineNumbersFromCrLfAndLfSources) {
  for (const StyleCase& c : kStyleCases) {
    for (int numbers : {0, 1}) {
      for (bool crlf_source : {true, false}) {
        SCOPED_TRACE("style " + std::to_string(c.style) + (numbers ? " numbered" : "") + (crlf_source ? " CR LF" : " LF"));
        state = ProgramState();
        state.settings.indent_style = c.style;
        state.settings.supply_line_numbers = numbers;
        add_source("A.C", crlf_source ? with_crlf(kFunction) : kFunction);
        EXPECT_EQ(list_to_screen(), with_crlf(numbers ? numbered(c.listing) : c.listing));
      }
    }
  }
}
