#include "platform/text_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextFormat, ResultTakesTheLengthItNeeds) {
  EXPECT_EQ(platform::format("#%2d -- ", 7), "# 7 -- ");
  EXPECT_EQ(platform::format("%9llu", 123ULL), "      123");
  EXPECT_EQ(platform::format("%s", ""), "");
  // Around the length formatted at once, and far past it.
  for (size_t length : {254, 255, 256, 1000}) {
    std::string name(length, 'x');
    EXPECT_EQ(platform::format("[%s]", name.c_str()), "[" + name + "]") << length;
  }
}

}  // namespace
