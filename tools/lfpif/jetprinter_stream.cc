// The ink-jet printer's stream (driver type 20): every command is ESC [, a
// letter and a little-endian length of the bytes that follow. M and N pick
// the colours of the 1 and 0 bits of a single-pass line, U moves the paper
// by whole dot rows, O prints: form 10 is a single-pass line of one byte a
// column (the top row in bit 7, eight rows, the paper stays), form 80 one
// raster row of three ink planes, eight columns a byte with a 0 bit
// printing (the paper moves one row after a row that holds data).
#include <string>

#include "tools/lfpif/stream_decoder.h"

namespace lf::pif {

namespace {

constexpr int RasterParameters = 5;  // form, 1F or 03, 00, 64, 48
constexpr uint8_t PlaneInks[3] = {InkCyan, InkMagenta, InkYellow};

}  // namespace

void decode_jetprinter(Decoding& d) {
  StreamReader& in = d.in;
  Paper& paper = d.paper;
  const long row = paper.units_per_row();
  // The colours of a single-pass line: black dots on white paper.
  uint8_t one_colour = 0, zero_colour = 7;
  long raster_rows = 0;  // rows of the multi-pass band under way

  while (!in.at_end()) {
    std::size_t start = in.offset();
    uint8_t b = in.next(start, "");
    if (b == 0x0D) {
      d.summary.count("CR");
      continue;
    }
    if (b != 0x1B) in.unexpected(start);
    uint8_t c = in.next(start, "an escape sequence");
    if (c != '[') in.unknown_escape(start, c);
    uint8_t letter = in.next(start, "ESC [");
    std::string name = std::string("ESC [ ") + static_cast<char>(letter >= 0x20 && letter < 0x7F ? letter : '?');
    int lo = in.next(start, "ESC [");
    int hi = in.next(start, "ESC [");
    std::size_t length = static_cast<std::size_t>(lo | hi << 8);
    if (letter != 'M' && letter != 'N' && letter != 'U' && letter != 'O')
      StreamReader::fail(start, "unknown escape sequence 1B 5B " + hex_byte(letter));
    const uint8_t* body = in.take(length, start, name + " of length " + std::to_string(length));
    d.summary.count(name);
    if (letter != 'O' && length != 1)
      StreamReader::fail(start, name + " has length " + std::to_string(length) + ", not 1");
    if (letter == 'M' || letter == 'N') {
      if (body[0] > 7) StreamReader::fail(start, name + " " + hex_byte(body[0]) + ": no such colour");
      (letter == 'M' ? one_colour : zero_colour) = body[0];
      raster_rows = 0;
    } else if (letter == 'U') {
      paper.feed(body[0] * row);
      if (body[0] != 1) raster_rows = 0;
    } else {
      if (length < RasterParameters)
        StreamReader::fail(start, name + " of length " + std::to_string(length) + " has no room for its parameters");
      const uint8_t* data = body + RasterParameters;
      long bytes = static_cast<long>(length) - RasterParameters;
      d.summary.graphics_bytes += bytes;
      if (body[0] == 0x10) {
        raster_rows = 0;
        d.band();
        uint8_t one = code_inks(one_colour), zero = code_inks(zero_colour);
        for (long x = 0; x < bytes; ++x)
          for (int r = 0; r < 8; ++r) {
            uint8_t ink = (data[x] & (0x80 >> r)) ? one : zero;
            if (ink) paper.dot(x, r, ink);
          }
      } else if (body[0] == 0x80) {
        if (bytes % 3 != 0)
          StreamReader::fail(start, name + " raster row of " + std::to_string(bytes) + " bytes is not three planes");
        if (raster_rows++ % 8 == 0) ++d.summary.bands;  // eight raster rows make one band
        long groups = bytes / 3;
        if (groups == 0) continue;  // an empty row: the paper is moved by U
        for (int p = 0; p < 3; ++p)
          for (long i = 0; i < groups; ++i) {
            uint8_t v = data[p * groups + i];
            for (int t = 0; t < 8; ++t)
              if (!(v & (0x80 >> t))) paper.dot(8 * i + t, 0, PlaneInks[p]);
          }
        paper.feed(row);
      } else {
        StreamReader::fail(start, name + " form " + hex_byte(body[0]) + " is not a known raster form");
      }
    }
  }
}

}  // namespace lf::pif
