#include "platform/keyboard.h"

#include <gtest/gtest.h>

using platform::BiosKey;
using platform::Keyboard;

TEST(Keyboard, ScriptKeyEntersOnlyWhenTheProgramWaits) {
  Keyboard k;
  k.set_script({BiosKey{'a', 0}, BiosKey{'b', 0}});
  EXPECT_FALSE(k.has_key());  // a peek before any wait finds nothing
  k.wait();
  ASSERT_TRUE(k.has_key());
  EXPECT_EQ(k.peek().character, 'a');
  k.wait();  // a key is waiting: nothing more enters
  EXPECT_EQ(k.take().character, 'a');
  EXPECT_FALSE(k.has_key());
  k.wait();
  EXPECT_EQ(k.take().character, 'b');
}

TEST(Keyboard, WaitWithNothingToComeThrows) {
  Keyboard k;
  EXPECT_THROW(k.wait(), platform::KeyScriptEnded);
}

TEST(Keyboard, HostWaitFeedsTheBuffer) {
  Keyboard k;
  int calls = 0;
  k.set_host_wait([&](Keyboard& kb) {
    ++calls;
    if (calls == 1) return true;  // woke without a key (a resize, say)
    kb.push(BiosKey{'z', 0});
    return true;
  });
  k.wait();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(k.take().character, 'z');
}
