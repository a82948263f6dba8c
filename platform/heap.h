// The memory DOS leaves the program, as a budget of free bytes. Buffers, font
// data and the editor's work areas are taken from it and given back, so the
// "not enough memory" paths are real and testable with a small budget.
#pragma once
#include <cstddef>

namespace lf {

constexpr long DefaultHeapBudget = 256000;

// Sets the budget from LUMAFOIL_HEAP (default 256000); called at start-up.
// False when LUMAFOIL_HEAP is set but is not a byte count (the default is
// used then).
bool heap_init_from_environment();
// Sets the free bytes to `budget` (tests); blocks taken before keep their size.
void heap_set_budget(long budget);
// Bytes still free.
long heap_free();
// Takes n bytes; null when fewer than n bytes are free.
void* heap_take(std::size_t n);
// Gives back a block from heap_take (null is ignored).
void heap_give(void* block);

}  // namespace lf
