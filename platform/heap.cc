// Heap budget: every block carries its size in front so that giving it back
// returns exactly what was taken.
#include "platform/heap.h"

#include <cstdlib>
#include <cstring>

namespace lf {
namespace {
// One running count is lowered by heap_take and raised by heap_give, while the budget setters
// overwrite it regardless of blocks still out, so giving such a block back can lift it above the
// new budget.
long free_bytes = DefaultHeapBudget;
// A full alignment unit, so the address past the header stays aligned as malloc's result was.
constexpr std::size_t HeaderSize = alignof(std::max_align_t);
}  // namespace

bool heap_init_from_environment() {
  const char* text = std::getenv("LUMAFOIL_HEAP");
  long budget = DefaultHeapBudget;
  bool ok = true;
  if (text && *text) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // Trailing text rejects the whole value: "64000k" stops at the k and keeps the default.
    if (end && *end == '\0' && v >= 0)
      budget = v;
    else
      ok = false;
  }
  free_bytes = budget;
  return ok;
}

void heap_set_budget(long budget) { free_bytes = budget < 0 ? 0 : budget; }

long heap_free() { return free_bytes; }

void* heap_take(std::size_t n) {
  // The cast needs a count that is not negative, hence the clamp in heap_set_budget.
  if (n > static_cast<std::size_t>(free_bytes)) return nullptr;
  auto* raw = static_cast<unsigned char*>(std::malloc(n + HeaderSize));
  if (!raw) return nullptr;
  std::memcpy(raw, &n, sizeof n);
  // The header is not charged: taking 100 of 256000 leaves 255900.
  free_bytes -= static_cast<long>(n);
  return raw + HeaderSize;
}

void heap_give(void* block) {
  if (!block) return;
  auto* raw = static_cast<unsigned char*>(block) - HeaderSize;
  std::size_t n;
  std::memcpy(&n, raw, sizeof n);
  free_bytes += static_cast<long>(n);
  std::free(raw);
}

}  // namespace lf
