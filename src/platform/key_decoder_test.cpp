#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include "platform/key_script.h"

using platform::BiosKey;
using platform::KeyDecoder;
using platform::Millis;

namespace {

std::vector<BiosKey> script(std::string_view keys) {
  platform::KeyScriptError error;
  return platform::parse_key_script(keys, error).value();
}

// Everything decoded from bytes that arrived at once, with nothing after.
std::vector<BiosKey> decode(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<BiosKey> keys;
  decoder.feed(bytes, Millis{1000}, keys);
  decoder.expire(Millis{1000} + platform::kEscDelay, keys);
  return keys;
}

struct Case {
  const char* bytes;
  const char* keys;  // in key-script notation
};

TEST(KeyDecoder, DecodesTheKeysOfCommonTerminals) {
  const Case cases[] = {
      {"abc XYZ~1", "abc XYZ~1"},
      {"\r", "<Enter>"},
      {"\n", "<Enter>"},
      {"\t", "<Tab>"},
      {"\x7F", "<Backspace>"},
      {"\x08", "<Backspace>"},
      {"\x1B", "<Esc>"},
      // xterm, tmux, VT220: function keys
      {"\x1BOP\x1BOQ\x1BOR\x1BOS", "<F1><F2><F3><F4>"},
      {"\x1B[15~\x1B[17~\x1B[18~\x1B[19~\x1B[20~\x1B[21~", "<F5><F6><F7><F8><F9><F10>"},
      // rxvt and PuTTY: F1-F4 as tilde sequences; Linux console F1-F5
      {"\x1B[11~\x1B[12~\x1B[13~\x1B[14~", "<F1><F2><F3><F4>"},
      {"\x1B[[A\x1B[[B\x1B[[C\x1B[[D\x1B[[E", "<F1><F2><F3><F4><F5>"},
      // cursor keys in normal and application mode, with modifiers
      {"\x1B[A\x1B[B\x1B[C\x1B[D", "<Up><Down><Right><Left>"},
      {"\x1BOA\x1BOB\x1BOC\x1BOD", "<Up><Down><Right><Left>"},
      {"\x1B[1;5A\x1B[1;2D", "<Up><Left>"},
      {"\x1B[1;2P", "<F1>"},
      // Home and End in their many forms
      {"\x1B[H\x1BOH\x1B[1~\x1B[7~", "<Home><Home><Home><Home>"},
      {"\x1B[F\x1BOF\x1B[4~\x1B[8~", "<End><End><End><End>"},
      {"\x1B[2~\x1B[3~\x1B[5~\x1B[6~", "<Ins><Del><PgUp><PgDn>"},
      {"\x1B[3;5~", "<Del>"},
      // application keypad
      {"\x1BOM\x1BOp\x1BOy\x1BOk", "<Enter>09+"},
      // keys the PC does not have, and reports that are not keys, vanish
      {"\x1B[23~\x1B[24~x", "x"},
      {"\x1B[<0;10;5Mx", "x"},
      {"\x1B[Ix\x1B[O", "x"},
      {"\x1Bx", ""},
      // an Esc pressed twice, then a sequence
      {"\x1B\x1B[A", "<Esc><Up>"},
      // no character beyond ASCII is a key, not even one code page 437 has:
      // "─" would be F10's code, "═" Right's, "é" and "ß" are dropped too
      {"\xE2\x94\x80", ""},
      {"a\xE2\x95\x90"
       "b",
       "ab"},
      {"\xC3\xA9\xC3\x9F\xE2\x96\x92", ""},
      {"\xF0\x9F\x98\x80z", "z"},
      // broken UTF-8 and bytes from 0x80 up on their own are dropped
      {"\xE2\x95z", "z"},
      {"\x80\xBFz", "z"},
      {"\xC4\xCD\xFFz", "z"},
      {"\xE2\x94\x1B[A", "<Up>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.bytes), script(c.keys)) << "bytes: " << ::testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KeyDecoder, ControlCharactersKeepTheirCode) {
  EXPECT_EQ(decode(std::string_view("\0", 1)), (std::vector<BiosKey>{{0, 0x03}}));  // Ctrl-2
  EXPECT_EQ(decode("\x01\x1A"), (std::vector<BiosKey>{{1, 0}, {0x1A, 0}}));
  EXPECT_EQ(decode("\x1B[Z"), (std::vector<BiosKey>{{0, 0x0F}}));  // Shift-Tab
}

TEST(KeyDecoder, LoneEscWaitsForTheDelay) {
  KeyDecoder decoder;
  std::vector<BiosKey> keys;
  decoder.feed("\x1B", Millis{100}, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(decoder.wait_ms(Millis{100}), platform::kEscDelay.count());
  EXPECT_EQ(decoder.wait_ms(Millis{100} + platform::kEscDelay / 2), platform::kEscDelay.count() / 2);
  decoder.expire(Millis{100} + platform::kEscDelay / 2, keys);
  EXPECT_TRUE(keys.empty());  // not due yet
  decoder.expire(Millis{100} + platform::kEscDelay, keys);
  EXPECT_EQ(keys, script("<Esc>"));
  EXPECT_EQ(decoder.wait_ms(Millis{500}), -1);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
  KeyDecoder decoder;
  std::vector<BiosKey> keys;
  decoder.feed("\x1B", Millis{0}, keys);
  decoder.feed("[1", Millis{10}, keys);
  decoder.feed("5~", Millis{20}, keys);
  EXPECT_EQ(keys, script("<F5>"));
  decoder.feed("\xE2\x95", Millis{30}, keys);  // a dropped UTF-8 character split too
  decoder.feed("\x94x", Millis{31}, keys);
  EXPECT_EQ(keys, script("<F5>x"));
  EXPECT_EQ(decoder.wait_ms(Millis{40}), -1);
}

TEST(KeyDecoder, EscFollowedLaterByKeysIsEscThenTheKeys) {
  // The caller missed the deadline: a late byte still finds a lone Esc.
  KeyDecoder decoder;
  std::vector<BiosKey> keys;
  decoder.feed("\x1B", Millis{0}, keys);
  decoder.feed("[A", Millis{0} + platform::kEscDelay * 3, keys);
  EXPECT_EQ(keys, script("<Esc>[A"));
}

TEST(KeyDecoder, UnfinishedSequenceIsDroppedAtTheDeadline) {
  KeyDecoder decoder;
  std::vector<BiosKey> keys;
  decoder.feed("\x1B[1;", Millis{0}, keys);
  decoder.expire(platform::kEscDelay, keys);
  EXPECT_TRUE(keys.empty());
  decoder.feed("a", platform::kEscDelay, keys);
  EXPECT_EQ(keys, script("a"));
}

}  // namespace
