// The streams of the two seven-pin heads that take graphics as a mode
// rather than as counted commands: IDS (driver types 6, 7) and Okidata 7-pin
// (9, 10, 11). 03 enters the graphics mode; there every byte is a column
// (the top dot row in bit 0), 03 03 is a column byte 03, 03 0E prints the
// line and moves the paper by one band of seven rows, 03 02 goes back to
// text. In text mode IDS moves the paper by 19 in steps set by ESC D ",n,$"
// (n in 1/48 inch, 7/4 of a row); Okidata by line feeds of ESC % 9 n half
// rows.
#include <string>
#include <vector>

#include "tools/lfpif/stream_decoder.h"

namespace lf::pif {

namespace {

constexpr uint8_t Escape = 0x03;  // starts a command in graphics mode
constexpr int Pins = 7;
// A graphics line has no count: without an end it would hold the rest of
// the input. No printer's line is this long (the widest carriage takes a
// few thousand columns).
constexpr std::size_t LongestLine = 65535;

// ESC D's text after the letter: ",", an optional "-", digits, ",$".
long read_ids_step(StreamReader& in, std::size_t start) {
  auto bad = [&] { StreamReader::fail(start, "ESC D: the step is not written \",n,$\""); };
  if (in.next(start, "ESC D") != ',') bad();
  bool negative = false;
  if (!in.at_end() && in.peek() == '-') {
    negative = true;
    in.next(start, "ESC D");
  }
  long value = 0;
  int digits = 0;
  for (uint8_t b = in.next(start, "ESC D"); b != ','; b = in.next(start, "ESC D")) {
    if (b < '0' || b > '9' || ++digits > 5) bad();
    value = value * 10 + (b - '0');
  }
  if (digits == 0 || in.next(start, "ESC D") != '$') bad();
  return negative ? -value : value;
}

}  // namespace

void decode_line_mode(Decoding& d) {
  StreamReader& in = d.in;
  Paper& paper = d.paper;
  const bool ids = d.model.driver_type == 6 || d.model.driver_type == 7;
  const long row = paper.units_per_row();
  long ids_step = 0;                                                    // ESC D, in 1/48 inch
  long spacing = static_cast<long>(d.model.dots_per_inch_y) * row / 6;  // Okidata line feed
  bool graphics = false;
  std::vector<uint8_t> line;
  std::size_t line_start = 0;

  while (!in.at_end()) {
    std::size_t start = in.offset();
    uint8_t b = in.next(start, "");
    if (graphics) {
      uint8_t c = b == Escape ? in.next(start, "a graphics command") : b;
      if (b != Escape || c == Escape) {
        if (line.empty()) line_start = start;
        if (line.size() == LongestLine)
          StreamReader::fail(line_start, "a graphics line of more than " + std::to_string(LongestLine) + " columns");
        line.push_back(c);
        continue;
      }
      if (c == 0x0E) {
        d.summary.count("03 0E");
        d.summary.graphics_bytes += static_cast<long>(line.size());
        d.band();
        for (std::size_t x = 0; x < line.size(); ++x)
          for (int r = 0; r < Pins; ++r)
            if (line[x] & (1 << r)) paper.dot(static_cast<long>(x), r, InkBlack);
        line.clear();
        paper.feed(Pins * row);
      } else if (c == 0x02) {
        if (!line.empty()) StreamReader::fail(line_start, "graphics data not ended by 03 0E");
        d.summary.count("03 02");
        graphics = false;
      } else {
        StreamReader::fail(start, "unknown graphics command 03 " + hex_byte(c));
      }
      continue;
    }
    if (b == Escape) {
      d.summary.count("03");
      graphics = true;
    } else if (ids && b == 0x19) {
      if (ids_step <= 0) StreamReader::fail(start, "line feed 19 without a step set by ESC D");
      d.summary.count("19");
      paper.feed(ids_step * 7);  // 1/48 inch is 7 quarter rows at 84 rows an inch
    } else if (!ids && (b == 0x18 || b == 0x1C || b == 0x1D || b == 0x1E)) {
      d.summary.count(hex_byte(b));  // character set and pitch: no dots
    } else if (!ids && b == 0x0D) {
      d.summary.count("CR");
    } else if (!ids && b == 0x0A) {
      d.summary.count("LF");
      paper.feed(spacing);
    } else if (b == 0x1B) {
      uint8_t c = in.next(start, "an escape sequence");
      if (ids && c == 'D') {
        ids_step = read_ids_step(in, start);
        d.summary.count("ESC D");
      } else if (!ids && c == '%') {
        uint8_t e = in.next(start, "ESC %");
        if (e != '9') in.unknown_escape(start, c);
        spacing = in.next(start, "ESC % 9");
        d.summary.count("ESC % 9");
      } else if (!ids && c == '5') {
        d.summary.count("ESC 5");
      } else {
        in.unknown_escape(start, c);
      }
    } else {
      in.unexpected(start);
    }
  }
  if (!line.empty()) StreamReader::fail(line_start, "the file ends inside a graphics line");
}

}  // namespace lf::pif
