// The Epson family's stream (driver types 1, 2, 3, 21, 23, 25, 26) and the
// Epson colour printer's (22), which adds the ribbon selection: line spacing
// by ESC A, forms by ESC C with form feeds, graphics lines of one byte a
// column (ESC L), three (ESC * 21, the 24-pin head, three needles a dot row)
// or two (ESC I, the 16-dot head, two needles a row, moved by ESC J).
#include <string>

#include "tools/lfpif/stream_decoder.h"

namespace lf::pif {

namespace {

constexpr uint8_t Esc = 0x1B;

struct EpsonHead {
  uint8_t graphics;      // the command letter of its graphics line
  int bytes_per_column;  // 1, 3 or 2
  int needles_per_row;   // needles that print one dot row
  int spacing_units;     // paper units of one ESC A step
  bool feeds_by_j;       // ESC J moves the paper (16-dot head)
  bool ribbon;           // ESC r selects the ink (type 22)
};

EpsonHead head_of(int type) {
  switch (type) {
    case 23: return {'*', 3, 3, 1, false, false};
    case 25:
    case 26: return {'I', 2, 2, 2, true, false};
    case 22: return {'L', 1, 1, 1, false, true};
    default: return {'L', 1, 1, 1, false, false};
  }
}

// ESC r codes of the four ribbon inks.
bool ribbon_ink(uint8_t code, uint8_t& ink) {
  switch (code) {
    case 0: ink = InkBlack; return true;
    case 1: ink = InkMagenta; return true;
    case 2: ink = InkCyan; return true;
    case 4: ink = InkYellow; return true;
    default: return false;
  }
}

}  // namespace

void decode_epson(Decoding& d) {
  StreamReader& in = d.in;
  Paper& paper = d.paper;
  const EpsonHead head = head_of(d.model.driver_type);
  const long sixth_inch = static_cast<long>(d.model.dots_per_inch_y) * paper.units_per_row() / 6;
  // The printer as it is switched on: lines of 1/6 inch, a form of 66 lines
  // beginning where the paper stands, the black ribbon.
  long spacing = sixth_inch, form_length = 66 * sixth_inch, top_of_form = 0;
  uint8_t ink = InkBlack;

  while (!in.at_end()) {
    std::size_t start = in.offset();
    uint8_t b = in.next(start, "");
    if (b == 0x0D) {
      d.summary.count("CR");
    } else if (b == 0x0A) {
      d.summary.count("LF");
      paper.feed(spacing);
    } else if (b == 0x0C) {
      d.summary.count("FF");
      if (form_length <= 0) StreamReader::fail(start, "form feed over a form of no length");
      long into = paper.position() - top_of_form;
      top_of_form += (into / form_length + 1) * form_length;
      paper.feed(top_of_form - paper.position());
    } else if (b != Esc) {
      in.unexpected(start);
    } else {
      uint8_t c = in.next(start, "an escape sequence");
      if (c == '@') {
        d.summary.count("ESC @");
        spacing = sixth_inch;
        form_length = 66 * sixth_inch;
        top_of_form = paper.position();
        ink = InkBlack;
      } else if (c == 'A') {
        spacing = static_cast<long>(in.next(start, "ESC A")) * head.spacing_units;
        d.summary.count("ESC A");
      } else if (c == '2') {
        d.summary.count("ESC 2");  // use the ESC A spacing: it already is
      } else if (c == 'C') {
        uint8_t lines = in.next(start, "ESC C");
        if (lines == 0) StreamReader::fail(start, "ESC C 00: a form of no lines");
        d.summary.count("ESC C");
        form_length = lines * spacing;
        top_of_form = paper.position();
      } else if (c == 'J' && head.feeds_by_j) {
        d.summary.count("ESC J");
        paper.feed(in.next(start, "ESC J"));
      } else if (c == 'r' && head.ribbon) {
        uint8_t code = in.next(start, "ESC r");
        if (!ribbon_ink(code, ink)) StreamReader::fail(start, "ESC r " + hex_byte(code) + ": no such ribbon");
        d.summary.count("ESC r");
      } else if (c == head.graphics) {
        std::string name = std::string("ESC ") + static_cast<char>(c);
        if (c == '*') {
          uint8_t density = in.next(start, "ESC *");
          if (density != 0x21) StreamReader::fail(start, "ESC * " + hex_byte(density) + ": unknown graphics density");
          name += " 21";
        }
        int lo = in.next(start, name.c_str());
        int hi = in.next(start, name.c_str());
        long columns = lo | hi << 8;
        const uint8_t* data = in.take(static_cast<std::size_t>(columns) * head.bytes_per_column, start,
                                      name + " of " + std::to_string(columns) + " columns");
        d.summary.count(name);
        d.summary.graphics_bytes += columns * head.bytes_per_column;
        d.band();
        const int needles = 8 * head.needles_per_row;
        for (long x = 0; x < columns; ++x, data += head.bytes_per_column) {
          // The column's needles, the top one in the highest bit.
          uint32_t v = 0;
          for (int i = 0; i < head.bytes_per_column; ++i) v = v << 8 | data[i];
          if (!v) continue;
          for (int k = 0; k < needles; ++k)
            if (v & (1u << (needles - 1 - k))) paper.dot(x, k / head.needles_per_row, ink);
        }
      } else {
        in.unknown_escape(start, c);
      }
    }
  }
}

}  // namespace lf::pif
