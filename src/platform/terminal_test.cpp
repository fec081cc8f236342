/*
 * Checks which wording enlarge_request picks for a width; no terminal is opened.
 */
#include "platform/terminal.h"

#include <gtest/gtest.h>

namespace {

TEST(EnlargeRequest, ShortensToFitWithoutCuttingANumber) {
  struct Case {
    int columns;
    const char* request;
  };
  // Widths sit on both sides of each form's length. The longest form takes 45 characters with a
  // two-digit width, so 45 columns keep it and 44 fall to the next.
  const Case cases[] = {
      {79, "Enlarge the terminal to 80 x 25 (now 79 x 20)"},
      {45, "Enlarge the terminal to 80 x 25 (now 45 x 20)"},
      {44, "Enlarge to 80 x 25 (now 44 x 20)"},
      {32, "Enlarge to 80 x 25 (now 32 x 20)"},
      {31, "Enlarge to 80 x 25"},
      {18, "Enlarge to 80 x 25"},
      {17, "80 x 25"},
      {7, "80 x 25"},
      {6, "80x25"},
      {5, "80x25"},
      {4, ""},
      {1, ""},
  };
  for (const Case& c : cases) {
    std::string request = platform::enlarge_request(c.columns, 20);
    EXPECT_EQ(request, c.request) << c.columns << " columns";
    EXPECT_LE(static_cast<int>(request.size()), c.columns);
  }
}

// Three-digit widths still fit the longest form.
TEST(EnlargeRequest, NamesTheSizeOfALargeTerminalThatIsTooShort) {
  EXPECT_EQ(platform::enlarge_request(200, 24), "Enlarge the terminal to 80 x 25 (now 200 x 24)");
}

}  // namespace
