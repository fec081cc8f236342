/*
 * Checks the shared ASCII rules at their edges: bytes from 128 up, texts of unequal length, and
 * every byte value for the identifier test.
 */
#include "platform/ascii.h"

#include <gtest/gtest.h>

#include <string>

TEST(CaseConversion, OnlyAsciiLettersChange) {
  std::string text = "abc\x82Z_9\xE4";
  platform::upper_case(text);
  EXPECT_EQ(text, "ABC\x82Z_9\xE4");
  platform::lower_case(text);
  EXPECT_EQ(text, "abc\x82z_9\xE4");
  EXPECT_EQ(platform::upper_letter('z'), 'Z');
  EXPECT_EQ(platform::upper_letter('\x82'), '\x82');
  EXPECT_EQ(platform::upper_ascii("main.c\xE4"), "MAIN.C\xE4");
  EXPECT_TRUE(platform::equal_ignoring_case("Prn", "pRN"));
  // 0xE4 and 0xC4 lie 0x20 apart just as "a" and "A" do, yet must not match.
  EXPECT_FALSE(platform::equal_ignoring_case("\xE4", "\xC4"));
  EXPECT_FALSE(platform::equal_ignoring_case("PRN", "PRN1"));
}

TEST(IdentifierCharacters, LettersDigitsAndUnderscoreOnly) {
  std::string found;
  for (int c = 0; c < 256; ++c) {
    if (platform::is_identifier_character(c)) found += static_cast<char>(c);
  }
  EXPECT_EQ(found, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
}
