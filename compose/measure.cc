// The measurement parser. Its arithmetic is fixed to the bit: fraction digits
// step in single precision through a scale of 0.1, and the two constants are
// one unit in the last place below their decimal value, so that results such
// as 25.4mm at 120 dpi land on the same dot every time.
#include "compose/measure.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "compose/format_state.h"

namespace lf {
namespace {
const double Tenth = std::bit_cast<double>(std::uint64_t{0x3FB9999999999999});
const double MmPerInch = std::bit_cast<double>(std::uint64_t{0x3FA4284DFCE3150D});  // 0.03937
constexpr double Half = 0.5;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Results beyond 16 bits are held at the limit: a page far too long for the
// printer stays the longest page there is rather than wrapping negative.
int16_t to_dots(double value) {
  if (!(value < 32767.0)) return 32767;
  return static_cast<int16_t>(static_cast<long>(value));
}
}  // namespace

int16_t parse_measure(const char* text, int mode) {
  const char* p = text;
  bool minus = *p == '-';
  int read = 0;
  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    ++p;
    ++read;
  }
  uint16_t integer = 0;  // 16-bit accumulation, as the stored fields are
  while (is_digit(*p)) {
    integer = static_cast<uint16_t>(integer * 10u + static_cast<unsigned>(*p - '0'));
    ++p;
    ++read;
  }
  if (read == 0 && *p != '.') {
    format_state.command_error = 1;
    return 0;
  }
  int16_t signed_integer = static_cast<int16_t>(integer);
  if (mode == MeasureCount) return negative ? static_cast<int16_t>(-signed_integer) : signed_integer;

  float magnitude = static_cast<float>(std::abs(static_cast<int>(signed_integer)));
  if (*p == '.') {
    ++p;
    float scale = static_cast<float>(Tenth);
    while (is_digit(*p)) {
      double d = *p - '0';
      magnitude = static_cast<float>(static_cast<double>(magnitude) + d * static_cast<double>(scale));
      scale = static_cast<float>(static_cast<double>(scale) * Tenth);
      ++p;
    }
  }
  double resolution = mode == MeasureHorizontal ? format_state.dots_per_inch_x : format_state.dots_per_inch_y;
  double dots = magnitude;
  if (*p == 'm')
    dots = static_cast<double>(magnitude) * MmPerInch * resolution;
  else if (*p == 'i')
    dots = static_cast<double>(magnitude) * resolution;
  int16_t result = to_dots(dots + Half);
  return minus ? static_cast<int16_t>(-result) : result;
}

}  // namespace lf
