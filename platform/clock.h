// The time services: the DOS time of day in hundredths of a second since
// local midnight, the BIOS clock ticks (18.2 a second) and a short pause that
// the polling loops take between looks at the keyboard.
#pragma once
#include <cstdint>

namespace lf {

class Clock {
 public:
  virtual ~Clock() = default;
  // Hundredths of a second since local midnight (0..8639999).
  virtual int32_t hundredths_since_midnight() = 0;
  // BIOS ticks: 18.2 a second from a monotonic clock.
  virtual uint32_t ticks() = 0;
  // Lets about `hundredths` pass.
  virtual void pause(int hundredths) = 0;
};

// The clock in use; the host clock unless a test installed another.
Clock& host_clock();
// Installs `c` (owned by the caller); null goes back to the host clock.
void set_clock(Clock* c);

// The host's coarse monotonic clock in nanoseconds: read in a few
// nanoseconds without a system call, it moves on every few milliseconds
// (a scheduler tick). Looks that may be skipped while it stands still use it.
long long coarse_now_ns();

}  // namespace lf
