// The C. Itoh family's stream (driver types 4, 5, 12): the line feed pitch
// in 1/144 inch (half dot rows) by ESC T and two digits, graphics lines by
// ESC S (types 4, 5) or ESC G (type 12) with a four-digit count, the top
// dot row in bit 0.
#include <string>

#include "tools/lfpif/stream_decoder.h"

namespace lf::pif {

namespace {

// `digits` ASCII digits of the command begun at `start`.
long read_digits(StreamReader& in, int digits, std::size_t start, const std::string& command) {
  long value = 0;
  std::string seen;
  for (int i = 0; i < digits; ++i) {
    uint8_t b = in.next(start, command.c_str());
    seen += b >= 0x20 && b < 0x7F ? std::string(1, static_cast<char>(b)) : "\\x" + hex_byte(b);
    if (b < '0' || b > '9')
      StreamReader::fail(start, command + " count \"" + seen + "\" is not " + std::to_string(digits) + " digits");
    value = value * 10 + (b - '0');
  }
  return value;
}

}  // namespace

void decode_citoh(Decoding& d) {
  StreamReader& in = d.in;
  Paper& paper = d.paper;
  const uint8_t graphics = d.model.driver_type == 12 ? 'G' : 'S';
  const long sixth_inch = static_cast<long>(d.model.dots_per_inch_y) * paper.units_per_row() / 6;
  long pitch = sixth_inch;

  while (!in.at_end()) {
    std::size_t start = in.offset();
    uint8_t b = in.next(start, "");
    if (b == 0x0D) {
      d.summary.count("CR");
    } else if (b == 0x0A) {
      d.summary.count("LF");
      paper.feed(pitch);
    } else if (b != 0x1B) {
      in.unexpected(start);
    } else {
      uint8_t c = in.next(start, "an escape sequence");
      if (c == 'T') {
        pitch = read_digits(in, 2, start, "ESC T");
        d.summary.count("ESC T");
      } else if (c == 'P' || c == 'N') {
        d.summary.count(std::string("ESC ") + static_cast<char>(c));  // character pitch: no dots
      } else if (c == 'A') {
        d.summary.count("ESC A");  // text line feeds of 1/6 inch
        pitch = sixth_inch;
      } else if (c == graphics) {
        std::string name = std::string("ESC ") + static_cast<char>(c);
        long columns = read_digits(in, 4, start, name);
        const uint8_t* data =
            in.take(static_cast<std::size_t>(columns), start, name + " of " + std::to_string(columns) + " columns");
        d.summary.count(name);
        d.summary.graphics_bytes += columns;
        d.band();
        for (long x = 0; x < columns; ++x)
          for (int r = 0; r < 8; ++r)
            if (data[x] & (1 << r)) paper.dot(x, r, InkBlack);
      } else {
        in.unknown_escape(start, c);
      }
    }
  }
}

}  // namespace lf::pif
