// The IBM colour printer's stream (driver type 27): a seven-pin head at 84
// rows an inch. ESC A n sets line feeds of n/72 inch (7/6 row each) and
// ESC 2 takes them up, ESC J m moves the paper by m/144 inch (7/12 row),
// ESC y, m, c, b pick the ribbon's ink, ESC L prints a line of one byte a
// column with the top row in bit 6; the passes of one band print over the
// same line, each ended by CR alone.
#include <string>

#include "tools/lfpif/stream_decoder.h"

namespace lf::pif {

namespace {

constexpr int Pins = 7;
constexpr long UnitsPerLine72 = 14;  // 1/72 inch in twelfths of a row
constexpr long UnitsPerJ = 7;        // 1/144 inch in twelfths of a row

}  // namespace

void decode_ibm_colour(Decoding& d) {
  StreamReader& in = d.in;
  Paper& paper = d.paper;
  long spacing = 12 * UnitsPerLine72;  // 1/6 inch, as switched on
  uint8_t ink = InkBlack;

  while (!in.at_end()) {
    std::size_t start = in.offset();
    uint8_t b = in.next(start, "");
    if (b == 0x0D) {
      d.summary.count("CR");
    } else if (b == 0x0A) {
      d.summary.count("LF");
      paper.feed(spacing);
    } else if (b != 0x1B) {
      in.unexpected(start);
    } else {
      uint8_t c = in.next(start, "an escape sequence");
      switch (c) {
        case 'A':
          spacing = in.next(start, "ESC A") * UnitsPerLine72;
          d.summary.count("ESC A");
          break;
        case '2': d.summary.count("ESC 2"); break;
        case 'n':
          in.next(start, "ESC n");
          d.summary.count("ESC n");
          break;
        case 'J':
          paper.feed(in.next(start, "ESC J") * UnitsPerJ);
          d.summary.count("ESC J");
          break;
        case 'y':
          ink = InkYellow;
          d.summary.count("ESC y");
          break;
        case 'm':
          ink = InkMagenta;
          d.summary.count("ESC m");
          break;
        case 'c':
          ink = InkCyan;
          d.summary.count("ESC c");
          break;
        case 'b':
          ink = InkBlack;
          d.summary.count("ESC b");
          break;
        case 'L': {
          int lo = in.next(start, "ESC L");
          int hi = in.next(start, "ESC L");
          long columns = lo | hi << 8;
          const uint8_t* data =
              in.take(static_cast<std::size_t>(columns), start, "ESC L of " + std::to_string(columns) + " columns");
          d.summary.count("ESC L");
          d.summary.graphics_bytes += columns;
          d.band();
          for (long x = 0; x < columns; ++x)
            for (int r = 0; r < Pins; ++r)
              if (data[x] & (0x40 >> r)) paper.dot(x, r, ink);
          break;
        }
        default: in.unknown_escape(start, c);
      }
    }
  }
}

}  // namespace lf::pif
