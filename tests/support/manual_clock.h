// A clock that moves only when the code under test pauses (by the pause) or
// when the test advances it. Installs itself while it lives.
#pragma once
#include "platform/clock.h"

namespace lf::test {

class ManualClock : public Clock {
 public:
  explicit ManualClock(int32_t start = 12 * 360000) : now(start) { set_clock(this); }
  ~ManualClock() override { set_clock(nullptr); }
  int32_t hundredths_since_midnight() override { return now; }
  uint32_t ticks() override { return static_cast<uint32_t>(now * 182 / 1000); }
  void pause(int hundredths) override {
    now += hundredths;
    if (now >= 8640000) now -= 8640000;
    paused += hundredths;
  }
  int32_t now;
  long paused = 0;
};

}  // namespace lf::test
