// Runs of dots on the bytes of a band plane, each byte one column and each
// bit one pin row: what the monochrome drivers plot, and what the renderer
// plots itself for them (a plain bit operation per byte needs no driver
// call per run). Mode 0 clears the mask bits, 1..3 set them, 4 inverts them.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "compose/renderer.h"
#include "compose/run_state.h"

namespace lf {

// Eight band bytes as one word, with `mask` in the bytes a run of `step`
// (1 or 2) draws, counting from the word's first byte.
inline uint64_t run_word(uint8_t mask, int step) {
  if constexpr (std::endian::native == std::endian::little) {
    // The mask in every byte, or in bytes 0, 2, 4 and 6, in one multiply.
    return mask * (step == 2 ? 0x0001000100010001ULL : 0x0101010101010101ULL);
  } else {
    uint8_t lanes[8] = {};
    for (int i = 0; i < 8; i += step) lanes[i] = mask;
    uint64_t word;
    std::memcpy(&word, lanes, sizeof word);
    return word;
  }
}

namespace band_bytes {

// The three operations, each a type of its own so that the loops below are
// made once for each and the operation is inlined.
inline constexpr auto clear_bits = [](uint64_t w, uint64_t k) { return w & ~k; };
inline constexpr auto set_bits = [](uint64_t w, uint64_t k) { return w | k; };
inline constexpr auto flip_bits = [](uint64_t w, uint64_t k) { return w ^ k; };

// The bytes from `first` on that a run of `step` draws, eight at a time
// while whole words last (each word starts on a drawn byte, as 8 is a
// multiple of the step), then one by one.
template <typename Op>
inline void each_run_word(uint8_t* first, int columns, int step, uint8_t mask, Op op) {
  int c = 0;
  if (columns >= 8) {
    const uint64_t m = run_word(mask, step);
    for (; c + 8 <= columns; c += 8) {
      uint64_t w;
      std::memcpy(&w, first + c, sizeof w);
      w = op(w, m);
      std::memcpy(first + c, &w, sizeof w);
    }
  }
  for (; c < columns; c += step) first[c] = static_cast<uint8_t>(op(first[c], mask));
}

// A run of step 1 from `column` of the first plane of a whole band buffer
// (BandBufferSize bytes). A short one is one word wherever it starts: the
// mask in its first `columns` bytes only, the bytes after it (in the plane,
// or in the plane that follows it) changed by nothing, as every mode leaves
// a byte whose mask is 0 as it was.
template <typename Op>
inline void solid_run(uint8_t* buffer, int column, int columns, uint8_t mask, Op op) {
  static_assert(BandBufferSize >= BandPlaneSize + 8);
  if (columns > 0 && columns < 8) {
    uint64_t w;
    std::memcpy(&w, buffer + column, sizeof w);
    w = op(w, run_word(mask, 1) & (~0ULL >> (8 * (8 - columns))));
    std::memcpy(buffer + column, &w, sizeof w);
  } else {
    each_run_word(buffer + column, columns, 1, mask, op);
  }
}

}  // namespace band_bytes

// One run of `columns` columns from `column` of a whole band buffer's first
// plane, every `step`th (1 or 2) drawn, in `mode`; other steps and modes
// draw nothing.
inline void plot_plane_run(uint8_t* plane, int column, int columns, int step, uint8_t mask, int mode) {
  using namespace band_bytes;
  if (step == 1) {
    switch (mode) {
      case 0: return solid_run(plane, column, columns, mask, clear_bits);
      case 1:
      case 2:
      case 3: return solid_run(plane, column, columns, mask, set_bits);
      case 4: return solid_run(plane, column, columns, mask, flip_bits);
      default: return;
    }
  }
  if (step != 2) return;
  switch (mode) {
    case 0: return each_run_word(plane + column, columns, 2, mask, clear_bits);
    case 1:
    case 2:
    case 3: return each_run_word(plane + column, columns, 2, mask, set_bits);
    case 4: return each_run_word(plane + column, columns, 2, mask, flip_bits);
    default: return;
  }
}

}  // namespace lf
