// The Sixel family's stream (driver types 16, 17, 18): the fixed set-up
// sequences, ESC P q to enter sixel graphics, sixels (3F plus six dot rows,
// the top one in bit 0) one column each, "-" for the next line six rows
// down, and ESC \ to leave.
#include <cstring>

#include "tools/lfpif/stream_decoder.h"

namespace lf::pif {

namespace {

// The set-up the driver sends before ESC P q, each after ESC [.
constexpr const char* SetUp[] = {"0\"z", "0w", "01 "};

}  // namespace

void decode_sixel(Decoding& d) {
  StreamReader& in = d.in;
  Paper& paper = d.paper;
  bool sixels = false;
  long x = 0;
  bool line_inked = false;

  while (!in.at_end()) {
    std::size_t start = in.offset();
    uint8_t b = in.next(start, "");
    if (sixels && b >= 0x3F && b <= 0x7E) {
      if (!line_inked) d.band();
      line_inked = true;
      ++d.summary.graphics_bytes;
      for (int r = 0; r < 6; ++r)
        if ((b - 0x3F) & (1 << r)) paper.dot(x, r, InkBlack);
      ++x;
    } else if (sixels && b == '-') {
      d.summary.count("-");
      x = 0;
      line_inked = false;
      paper.feed(6);
    } else if (b == 0x1B) {
      uint8_t c = in.next(start, "an escape sequence");
      if (c == '\\') {
        d.summary.count("ESC \\");
        sixels = false;
      } else if (!sixels && c == 'P') {
        uint8_t q = in.next(start, "ESC P");
        if (q != 'q') StreamReader::fail(start, "unknown escape sequence 1B 50 " + hex_byte(q));
        d.summary.count("ESC P q");
        sixels = true;
        x = 0;
      } else if (!sixels && c == '[') {
        bool known = false;
        for (const char* s : SetUp)
          if (in.matches(s)) {
            in.take(std::strlen(s), start, "ESC [");
            d.summary.count(std::string("ESC [ ") + s);
            known = true;
            break;
          }
        if (!known) StreamReader::fail(start, "unknown escape sequence 1B 5B");
      } else {
        in.unknown_escape(start, c);
      }
    } else {
      in.unexpected(start);
    }
  }
}

}  // namespace lf::pif
