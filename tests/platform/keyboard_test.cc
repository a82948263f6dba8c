#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "tests/support/manual_clock.h"
#include "tests/support/scripted_keys.h"

namespace lf {
namespace {

TEST(Keyboard, KeyWaitingKeepsTheKeyForReadKeyOnce) {
  test::ScriptedKeys keys{KeyNone, 204, 'b'};
  EXPECT_EQ(key_waiting(), 0);
  EXPECT_EQ(pending_key, 0);
  EXPECT_EQ(key_waiting(), 1);
  EXPECT_EQ(pending_key, 204);
  EXPECT_EQ(read_key(), 204);
  EXPECT_EQ(pending_key, 0);
  EXPECT_EQ(read_key(), 'b');
  EXPECT_EQ(read_key(), KeyEnd);
  EXPECT_TRUE(key_stream_ended());
}

TEST(Keyboard, TimedWaitReturnsTheTenthsThatPassed) {
  test::ManualClock clock;
  {
    test::ScriptedKeys keys{};
    keys.stays_open = true;
    EXPECT_EQ(timed_key_wait(30), 30);
    EXPECT_EQ(pending_key, 0);
  }
  {
    test::ScriptedKeys keys{KeyNone, KeyNone, KeyNone, KeyNone, KeyNone, KeyNone, 'k'};
    int16_t passed = timed_key_wait(30);
    EXPECT_EQ(passed, 1);  // six pauses of two hundredths
    EXPECT_EQ(pending_key, 'k');
  }
}

TEST(Keyboard, WaitWithoutLimitEndsWithAKey) {
  test::ManualClock clock;
  test::ScriptedKeys keys{KeyNone, KeyNone, 'k'};
  timed_key_wait(0);
  EXPECT_EQ(pending_key, 'k');
}

// Piped keys that have run out can bring no key: a wait of any length,
// even the nine hours of the largest, goes on at once.
TEST(Keyboard, EveryWaitEndsAtOnceWhenTheKeysHaveRunOut) {
  for (int16_t limit : {int16_t{0}, int16_t{30}, int16_t{32767}}) {
    SCOPED_TRACE(limit);
    test::ManualClock clock;
    test::ScriptedKeys keys{'x'};
    EXPECT_EQ(key_waiting(), 1);  // the last key, taken by a poll
    pending_key = 0;
    EXPECT_EQ(timed_key_wait(limit), 0);
    EXPECT_EQ(pending_key, 0);
    EXPECT_EQ(clock.paused, 0);
  }
}

TEST(Keyboard, TimedWaitPastMidnight) {
  test::ManualClock clock(8640000 - 100);  // 23:59:59
  test::ScriptedKeys keys{};
  keys.stays_open = true;
  EXPECT_EQ(timed_key_wait(50), 50);
  EXPECT_GE(clock.now, 400);  // four seconds after midnight
  EXPECT_LT(clock.now, 410);
}

}  // namespace
}  // namespace lf
