#include "platform/key_script.h"

#include <gtest/gtest.h>

using platform::BiosKey;

TEST(KeyScript, ParsesCharactersAndNamedKeys) {
  platform::KeyScriptError error;
  auto keys = platform::parse_key_script("a<Enter>\n<lt><F10><PgDn>", error);
  ASSERT_TRUE(keys);
  std::vector<BiosKey> expected = {{'a', 0}, {13, 0x1C}, {'<', 0x33}, {0, 0x44}, {0, 0x51}};
  EXPECT_EQ(*keys, expected);
}

TEST(KeyScript, UnknownNameGivesItsNameAndPosition) {
  platform::KeyScriptError error;
  EXPECT_FALSE(platform::parse_key_script("ab<Foo>", error));
  EXPECT_EQ(error.name, "Foo");
  EXPECT_EQ(error.position, 2u);
  EXPECT_FALSE(platform::parse_key_script("<Enter", error));
  EXPECT_EQ(error.position, 0u);
}
