// Measurements: a number text with an optional unit letter, turned into
// signed 16-bit printer dots at the configured resolution, or into a count.
#pragma once
#include <cstdint>

namespace lf {

enum MeasureMode : int {
  MeasureHorizontal = 0,  // dots at dots_per_inch_x
  MeasureVertical = 1,    // dots at dots_per_inch_y
  MeasureCount = 2,       // the signed integer as written
};

// Converts a NUL-terminated argument. On a malformed number (neither sign nor
// digit, and no decimal point) sets format_state.command_error and returns 0;
// it never clears the flag.
int16_t parse_measure(const char* text, int mode);

}  // namespace lf
