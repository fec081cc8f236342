#include "platform/text_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextFormat, ResultTakesTheLengthItNeeds) {
  EXPECT_EQ(platform::format("#%2d -- ", 7), "# 7 -- ");
  EXPECT_EQ(platform::format("%9llu", 123ULL), "      123");
  EXPECT_EQ(platform::format("%s", ""), "");
  std::string long_name(1000, 'x');
  EXPECT_EQ(platform::format("[%s]", long_name.c_str()), "[" + long_name + "]");
}

}  // namespace
