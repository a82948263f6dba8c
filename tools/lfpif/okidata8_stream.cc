// The Okidata 8-pin stream (driver type 8): line spacing by ESC % 9 n in
// half dot rows, graphics lines by ESC % 1 with the count split into two
// seven-bit parts (high part first), the top dot row in bit 7.
#include <string>

#include "tools/lfpif/stream_decoder.h"

namespace lf::pif {

void decode_okidata8(Decoding& d) {
  StreamReader& in = d.in;
  Paper& paper = d.paper;
  long spacing = static_cast<long>(d.model.dots_per_inch_y) * paper.units_per_row() / 6;

  while (!in.at_end()) {
    std::size_t start = in.offset();
    uint8_t b = in.next(start, "");
    if (b == 0x0D) {
      d.summary.count("CR");
    } else if (b == 0x0A) {
      d.summary.count("LF");
      paper.feed(spacing);
    } else if (b == 0x1D || b == 0x1E) {
      d.summary.count(hex_byte(b));  // character pitch: no dots
    } else if (b != 0x1B) {
      in.unexpected(start);
    } else {
      uint8_t c = in.next(start, "an escape sequence");
      if (c != '%') in.unknown_escape(start, c);
      uint8_t e = in.next(start, "ESC %");
      if (e == '9') {
        spacing = in.next(start, "ESC % 9");
        d.summary.count("ESC % 9");
      } else if (e == '1') {
        uint8_t hi = in.next(start, "ESC % 1");
        uint8_t lo = in.next(start, "ESC % 1");
        if (hi > 0x7F || lo > 0x7F)
          StreamReader::fail(start, "ESC % 1 count byte " + hex_byte(hi > 0x7F ? hi : lo) + " is above 7F");
        long columns = hi * 128L + lo;
        const uint8_t* data =
            in.take(static_cast<std::size_t>(columns), start, "ESC % 1 of " + std::to_string(columns) + " columns");
        d.summary.count("ESC % 1");
        d.summary.graphics_bytes += columns;
        d.band();
        for (long x = 0; x < columns; ++x)
          for (int r = 0; r < 8; ++r)
            if (data[x] & (0x80 >> r)) paper.dot(x, r, InkBlack);
      } else {
        StreamReader::fail(start, "unknown escape sequence 1B 25 " + hex_byte(e));
      }
    }
  }
}

}  // namespace lf::pif
