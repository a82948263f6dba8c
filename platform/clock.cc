/*
 * Answers the time calls from the POSIX clocks through one host object, unless set_clock has put
 * another clock in its place.
 */
#include "platform/clock.h"

#include <time.h>

#include <cerrno>

namespace lf {
namespace {

class HostClock : public Clock {
 public:
  int32_t hundredths_since_midnight() override {
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    time_t seconds = now.tv_sec;
    tm local;
    ::localtime_r(&seconds, &local);
    return local.tm_hour * 360000 + local.tm_min * 6000 + local.tm_sec * 100 +
           static_cast<int32_t>(now.tv_nsec / 10000000);
  }
  uint32_t ticks() override {
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    double seconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    // The 64-bit step lets a large count wrap at 2^32, where converting the double directly would
    // be undefined; 10 seconds give 182.
    return static_cast<uint32_t>(static_cast<uint64_t>(seconds * 18.2));
  }
  void pause(int hundredths) override {
    if (hundredths <= 0) return;
    timespec d{hundredths / 100, (hundredths % 100) * 10000000L};
    // nanosleep writes the unslept remainder back into d, so after a signal the loop waits only
    // for what is left.
    while (::nanosleep(&d, &d) != 0 && errno == EINTR) {
    }
  }
};

HostClock host;
Clock* current = nullptr;

}  // namespace

long long coarse_now_ns() {
  timespec t;
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

Clock& host_clock() { return current ? *current : host; }

void set_clock(Clock* c) { current = c; }

}  // namespace lf
