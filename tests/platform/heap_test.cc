/*
 * Checks that blocks taken and given back move heap_free within a budget set directly or through
 * LUMAFOIL_HEAP.
 */
#include "platform/heap.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace lf {
namespace {

TEST(Heap, BudgetIsTakenAndGivenBack) {
  heap_set_budget(1000);
  void* a = heap_take(600);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(heap_free(), 400);
  // One byte over the 400 left gives null and costs nothing, so taking exactly 400 still works.
  EXPECT_EQ(heap_take(401), nullptr);
  void* b = heap_take(400);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(heap_free(), 0);
  heap_give(a);
  EXPECT_EQ(heap_free(), 600);
  heap_give(b);
  heap_give(nullptr);
  EXPECT_EQ(heap_free(), 1000);
}

TEST(Heap, BudgetFromTheEnvironment) {
  ::setenv("LUMAFOIL_HEAP", "5000", 1);
  heap_init_from_environment();
  EXPECT_EQ(heap_free(), 5000);
  ::setenv("LUMAFOIL_HEAP", "lots", 1);
  // Text that is no number gives the default, 256000, as does an unset variable.
  heap_init_from_environment();
  EXPECT_EQ(heap_free(), DefaultHeapBudget);
  ::unsetenv("LUMAFOIL_HEAP");
  heap_init_from_environment();
  EXPECT_EQ(heap_free(), 256000);
}

}  // namespace
}  // namespace lf
