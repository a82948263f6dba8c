// The ribbon colour family on an eight-pin Epson head (driver type 22): start,
// finish and paper moves are the Epson 8-pin family's; the band is printed
// as up to four passes of one ink each.
#include "print/drivers/colour.h"
#include "print/drivers/drivers.h"
#include "print/output_channel.h"

namespace lf {

namespace {

// ESC r with the ribbon's code: 04 yellow, 01 magenta, 02 cyan, 00 black.
void select_ribbon(int16_t colour) {
  uint8_t code = colour == 3 ? 0x04 : colour == 5 ? 0x01 : colour == 6 ? 0x02 : 0x00;
  put_escape('r');
  put_byte(code);
}

// The shorter last band of a page moves the paper by a line spacing of its
// own rows.
void band(const PrinterArgs& args) {
  int rows = band_rows(args);
  bool short_band = rows < configured_pins();
  if (short_band) set_epson_line_spacing(rows);
  ribbon_band(args.pointer, args.value[0], select_ribbon, true);
  if (short_band) set_epson_line_spacing(configured_pins());
}

// The Epson 8-pin finish, then the black ribbon back for the text that
// follows the run.
void finish(const PrinterArgs& args) {
  epson_request(PrinterFinish, args);
  if (colour_driver_state.ribbon_colour != 0) select_ribbon(0);
}

}  // namespace

int epson_colour_request(int op, const PrinterArgs& args) {
  switch (op) {
    // Type 22 is a plain 8-pin type to the Epson family: reset, ESC A 08,
    // no ESC 2.
    case PrinterStart:
    case PrinterAdvance: return epson_request(op, args);
    case PrinterFinish: finish(args); break;
    case PrinterBand: band(args); break;
    case PrinterPinBit: return 7 - args.value[0];
    case PrinterPlot: plot_colour(args.pointer, args.value[0], args.value[1], args.value[2]); break;
    case PrinterPlotRuns: plot_colour_runs(args); break;
    case PrinterFill: fill_colour(args, 0); break;
    default: break;
  }
  return 0;
}

}  // namespace lf
