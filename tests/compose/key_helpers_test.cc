// check_escape, wait_for_key and is_continue_key with scripted keys and a
// clock that moves only while the code waits.
#include <gtest/gtest.h>

#include "compose/fatal_error.h"
#include "compose/run_state.h"
#include "platform/keyboard.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_keys.h"

namespace lf {
namespace {

// A code that neither continues nor stops, used to show that such keys are skipped.
constexpr int F1 = 182;

// The stop code a call ends with, or 0 when it returns.
template <typename F>
int stop_code(F f) {
  try {
    f();
  } catch (const FatalStop& s) {
    return s.message;
  }
  // Unambiguous as a result, since the stops expected in these tests carry negative codes.
  return 0;
}

class KeyHelpers : public ::testing::Test {
 protected:
  // The options are global and tests set screen and lock in them, so one test's mode must not
  // reach the next.
  void SetUp() override { print_options = PrintOptions{}; }
  test::ManualClock clock;
};

TEST_F(KeyHelpers, CheckEscapeTakesWaitingKeysAndStopsOnEsc) {
  {
    test::ScriptedKeys keys{'a', F1};
    EXPECT_EQ(stop_code(check_escape), 0);
    EXPECT_EQ(keys.taken, 2);
  }
  {
    test::ScriptedKeys keys{'a', KeyEsc, 'b'};
    EXPECT_EQ(stop_code(check_escape), -1);
  }
  {
    print_options.screen = 1;
    test::ScriptedKeys keys{KeyEsc};
    EXPECT_EQ(stop_code(check_escape), -2);
  }
  {
    // screen is still 1 from the block above, so the lock wins over it.
    print_options.lock = 1;
    test::ScriptedKeys keys{KeyEsc};
    EXPECT_EQ(stop_code(check_escape), 0);
    EXPECT_EQ(keys.taken, 0);  // the lock leaves the keys alone
  }
}

TEST_F(KeyHelpers, ContinueKeys) {
  const struct {
    int key, result;
  } cases[] = {{KeySpace, 1}, {KeyEnter, 1}, {KeyPgDn, 1}, {'a', 0}, {F1, 0}, {203, 0}, {10, 0}};
  for (const auto& c : cases) EXPECT_EQ(is_continue_key(c.key), c.result) << c.key;
  // Esc gives no result at all: it leaves through a stop, -1 normally and -2 with screen set.
  EXPECT_EQ(stop_code([] { is_continue_key(KeyEsc); }), -1);
  print_options.screen = 1;
  EXPECT_EQ(stop_code([] { is_continue_key(KeyEsc); }), -2);
}

TEST_F(KeyHelpers, WaitWithoutLimitTakesKeysUntilAContinueKey) {
  test::ScriptedKeys keys{'x', F1, KeyPgDn, 'y'};
  wait_for_key(-1);
  // Two keys are skipped and PgDn ends the wait, leaving 'y' for the next reader.
  EXPECT_EQ(keys.taken, 3);
}

TEST_F(KeyHelpers, WaitWithoutLimitHonoursEscEvenWithTheLock) {
  // Unlike check_escape, a wait without limit still reads keys and obeys Esc under the lock.
  print_options.lock = 1;
  test::ScriptedKeys keys{'x', KeyEsc};
  EXPECT_EQ(stop_code([] { wait_for_key(-1); }), -1);
}

TEST_F(KeyHelpers, WaitWithoutLimitGoesOnWhenTheKeysHaveEnded) {
  // The script runs dry without a continue key, and the wait must return instead of looping
  // forever.
  test::ScriptedKeys keys{'x'};
  EXPECT_EQ(stop_code([] { wait_for_key(-1); }), 0);
}

TEST_F(KeyHelpers, TimedWaitRunsOutWithoutAKey) {
  test::ScriptedKeys keys{};
  keys.stays_open = true;
  long start = clock.now;
  wait_for_key(3);
  // The clock counts hundredths of a second, so 3 seconds are 300; the slack of 10 allows for the
  // step between polls.
  EXPECT_GE(clock.now - start, 300);
  EXPECT_LT(clock.now - start, 310);
}

TEST_F(KeyHelpers, TimedWaitIsCappedAt3200Seconds) {
  test::ScriptedKeys keys{};
  keys.stays_open = true;
  long start = clock.now;
  // Uncapped, this would run to 3200000 ticks.
  wait_for_key(32000);
  EXPECT_GE(clock.now - start, 320000);
  EXPECT_LT(clock.now - start, 320010);
}

TEST_F(KeyHelpers, TimedWaitEndsOnContinueKeysAndEsc) {
  {
    test::ScriptedKeys keys{KeyNone, KeyNone, KeyPgDn};
    EXPECT_EQ(stop_code([] { wait_for_key(10); }), 0);
    // Well short of the 1000 ticks asked for, so the key ended the wait.
    EXPECT_LT(clock.paused, 100);
  }
  {
    test::ScriptedKeys keys{KeyEsc};
    EXPECT_EQ(stop_code([] { wait_for_key(10); }), -2);  // quiet in every mode
  }
  {
    print_options.lock = 1;
    test::ScriptedKeys keys{KeyEsc, 'z'};
    EXPECT_EQ(stop_code([] { wait_for_key(10); }), 0);
    // What remains in the script is 'z', still unread.
    EXPECT_EQ(keys.keys.size(), 1u);  // Esc ended the wait like a continue key
  }
}

TEST_F(KeyHelpers, TimedWaitIgnoresOtherKeysForTheTimeLeft) {
  test::ScriptedKeys keys{KeyNone, KeyNone, KeyNone, KeyNone, KeyNone, 'q'};
  keys.stays_open = true;
  long start = clock.now;
  wait_for_key(2);
  // The skipped 'q' neither ends the wait nor restarts it: the total stays near 200 ticks from the
  // start.
  EXPECT_GE(clock.now - start, 200);
  EXPECT_LT(clock.now - start, 215);
}

}  // namespace
}  // namespace lf
