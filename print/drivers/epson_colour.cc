// The ribbon colour family on an eight-pin Epson head (driver type 22): the
// Epson 8-pin start, finish and paper moves, and the band printed as up to
// four passes of one ink each.
#include "compose/format_state.h"
#include "print/drivers/colour.h"
#include "print/output_channel.h"
#include "print/printer_table.h"

namespace lf {

namespace {

// Line spacing in dot rows: ESC A n.
void set_line_spacing(int rows) {
  put_escape('A');
  put_byte(static_cast<uint8_t>(rows));
}

// ESC C 42: a page of 66 lines, the form length the printer's text mode keeps.
void set_text_page() {
  put_escape('C');
  put_byte(0x42);
}

int pins() { return format_state.printer_entry ? format_state.printer_entry->pins : 8; }

// ESC r with the ribbon's code: 04 yellow, 01 magenta, 02 cyan, 00 black.
void select_ribbon(int16_t colour) {
  uint8_t code = colour == 3 ? 0x04 : colour == 5 ? 0x01 : colour == 6 ? 0x02 : 0x00;
  put_escape('r');
  put_byte(code);
}

void start() {
  put_escape('@');
  set_line_spacing(pins());
}

void finish() {
  set_line_spacing(12);
  set_text_page();
}

// Long moves are a form feed over a form of 85-row lines, the rest one line
// of the remaining rows; then the text form and the band spacing come back.
void advance(int rows) {
  if (rows < 1) return;
  int lines = rows / 85, rest = rows % 85;
  if (lines > 0) {
    set_line_spacing(85);
    put_escape('C');
    put_byte(static_cast<uint8_t>(lines));
    put_byte('\f');
  }
  if (rest > 0) {
    set_line_spacing(rest);
    put_crlf();
  }
  set_line_spacing(12);
  set_text_page();
  set_line_spacing(pins());
}

}  // namespace

int epson_colour_request(int op, const PrinterArgs& args) {
  switch (op) {
    case PrinterStart: start(); break;
    case PrinterBand: ribbon_band(args.pointer, args.value[0], select_ribbon); break;
    case PrinterFinish: finish(); break;
    case PrinterPinBit: return 7 - args.value[0];
    case PrinterAdvance: advance(args.value[0]); break;
    case PrinterPlot: plot_colour(args.pointer, args.value[0], args.value[1], args.value[2]); break;
    case PrinterFill: fill_colour(args, 0); break;
    default: break;
  }
  return 0;
}

}  // namespace lf
