/*
 * Stands in for the graphics window by recording what is presented, and reads pixels back from
 * display memory or from a saved copy. The presenter and adapter are global, so the destructor
 * resets both.
 */
#include "tests/support/memory_display.h"

#include <cstring>

namespace lf::test {

MemoryDisplay::MemoryDisplay(int adapter_code) {
  set_graphics_presenter(this);
  set_display_adapter(adapter_code);
  std::memset(display_memory(), 0, DisplayMemorySize);
}

MemoryDisplay::~MemoryDisplay() {
  set_graphics_presenter(nullptr);
  set_display_adapter(CgaAdapter);
}

void MemoryDisplay::present(const uint8_t* memory, int, PresentReason reason) {
  if (reason == PresentReason::Wait) {
    // Copied because later drawing changes the live memory.
    Memory copy;
    std::memcpy(copy.data(), memory, copy.size());
    waits.push_back(copy);
  } else if (reason == PresentReason::ScrollStep) {
    ++scroll_frames;
  }
}

int MemoryDisplay::poll_key() {
  if (window_keys.empty()) return -1;
  int k = window_keys.front();
  window_keys.pop_front();
  return k;
}

bool MemoryDisplay::lit(int x, int y, const uint8_t* memory) {
  if (!memory) memory = display_memory();
  int a = display_adapter();
  // One bit per pixel, leftmost highest: x = 10 tests mask 0x20 in byte 1 of the row.
  return memory[display_row_address(a, y) + x / 8] & (0x80 >> (x % 8));
}

std::string MemoryDisplay::lit_rows(const uint8_t* memory) {
  int a = display_adapter();
  std::string out;
  int first = -1;
  // Goes one row past the bottom, where no pixel is read, so that a run reaching the last row is
  // still closed and written out.
  for (int y = 0; y <= display_height(a); ++y) {
    bool any = false;
    for (int x = 0; y < display_height(a) && x < display_width(a) && !any; ++x) any = lit(x, y, memory);
    if (any && first < 0) first = y;
    if (!any && first >= 0) {
      if (!out.empty()) out += ' ';
      out += first == y - 1 ? std::to_string(first) : std::to_string(first) + ".." + std::to_string(y - 1);
      first = -1;
    }
  }
  return out;
}

}  // namespace lf::test
