// The runs both driver suites plot in one request, to compare with plotting
// their columns one by one: lengths that start anywhere in a word and end
// anywhere after it, every other run in other pin rows, some overlapping the
// run before.
#pragma once
#include <cstdint>
#include <vector>

#include "compose/run_state.h"

namespace lf::test {

inline std::vector<PlotRunSpan> mixed_runs(int start, int step) {
  std::vector<PlotRunSpan> runs;
  for (int columns : {0, 1, 2, 7, 8, 9, 15, 16, 17, 30})
    runs.push_back({static_cast<int16_t>(start + 20 * runs.size()), static_cast<int16_t>(columns),
                    static_cast<int16_t>(step), static_cast<int16_t>(runs.size() % 2 ? 0x15A : 0x1A5)});
  return runs;
}

// A band buffer of bytes that are neither clear nor set, so that a run
// which touches a byte it should not shows.
inline void fill_pattern(std::vector<uint8_t>& buffer) {
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(i * 37 + 11);
}

// `buffer` as plotting each run's columns one by one with `plot(byte,
// mask)` leaves it: what one plot-runs request must leave.
template <typename Plot>
std::vector<uint8_t> plotted_by_column(std::vector<uint8_t> buffer, const std::vector<PlotRunSpan>& runs, int step,
                                       Plot plot) {
  for (const PlotRunSpan& run : runs)
    for (int c = 0; c < run.columns; c += step) plot(buffer.data() + run.first + c, run.mask);
  return buffer;
}

}  // namespace lf::test
