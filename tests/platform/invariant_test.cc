// The internal checks: on in the dev and sanitizer builds, where a broken
// invariant must stop the program at its cause.
#include "platform/invariant.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "compose/page_objects.h"

namespace lf {
namespace {

#if defined(LUMAFOIL_DCHECK) && LUMAFOIL_DCHECK

TEST(InvariantDeathTest, ABrokenCheckAbortsNamingItsCondition) {
  int index = 3;
  EXPECT_DEATH(LF_DCHECK(index < 2), "internal check failed: index < 2");
  LF_DCHECK(index == 3);  // a check that holds does nothing
}

// The object list still pointing at an area lent to it (the editor's
// preview area, given back when the editor ends) when the next run takes
// its own buffer: the run would write into memory that is no longer the
// list's, and give it back twice.
TEST(InvariantDeathTest, TakingTheObjectBufferWhileAnAreaIsLentStops) {
  uint8_t area[64] = {};
  EXPECT_DEATH(
      {
        lend_object_area(area, sizeof area);
        take_object_buffer();
      },
      "internal check failed");
}

#endif

}  // namespace
}  // namespace lf
