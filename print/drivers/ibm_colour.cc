// The ribbon colour family on a seven-pin head (driver type 27): bands of
// seven dot rows, paper moves by ESC J with a remainder carried between them.
#include "print/drivers/colour.h"
#include "print/drivers/drivers.h"
#include "print/output_channel.h"

namespace lf {

namespace {

constexpr int16_t Black = 0;

// ESC y, ESC m, ESC c, ESC b select the yellow, magenta, cyan and black ink.
void select_ribbon(int16_t colour) { put_escape(colour == 3 ? 'y' : colour == 5 ? 'm' : colour == 6 ? 'c' : 'b'); }

// ESC A 06 and ESC 2: the line spacing of one seven-row band; then ESC n 00.
void start() {
  put_escape('A');
  put_byte(6);
  put_escape('2');
  put_escape('n');
  put_byte(0);
}

// Text line spacing, and the black ribbon back for the text that follows.
void finish() {
  put_escape('A');
  put_byte(12);
  put_escape('2');
  if (colour_driver_state.ribbon_colour != Black) put_escape('b');
}

// Six sevenths of a unit per dot row, two ESC J steps per whole unit; the
// part of a unit left over is carried to the next move, so that many short
// moves add up to the same paper travel as one long one.
void advance(int rows) {
  int c = 6 * rows + colour_driver_state.row_remainder;
  colour_driver_state.row_remainder = static_cast<int16_t>(c % 7);
  int m = 2 * (c / 7);
  for (; m > 255; m -= 255) {
    put_escape('J');
    put_byte(0xFF);
  }
  if (m > 0) {
    put_escape('J');
    put_byte(static_cast<uint8_t>(m));
  }
}

// A whole band ends with LF, the seven rows of the line spacing start set.
// The shorter last band of a page, whose rows are no whole number of that
// spacing's units, ends with the CR of its last pass and moves by ESC J.
void band(const PrinterArgs& args) {
  int rows = band_rows(args);
  bool short_band = rows < configured_pins();
  ribbon_band(args.pointer, args.value[0], select_ribbon, !short_band);
  if (short_band) advance(rows);
}

}  // namespace

int ibm_colour_request(int op, const PrinterArgs& args) {
  switch (op) {
    case PrinterStart: start(); break;
    case PrinterBand: band(args); break;
    case PrinterFinish: finish(); break;
    case PrinterPinBit: return 6 - args.value[0];
    case PrinterAdvance: advance(args.value[0]); break;
    case PrinterPlot: plot_colour(args.pointer, args.value[0], args.value[1], args.value[2]); break;
    case PrinterPlotRuns: plot_colour_runs(args); break;
    // Seven pins use bits 6 to 0: pin row r is row r + 1 of the mask table.
    case PrinterFill: fill_colour(args, 1); break;
    default: break;
  }
  return 0;
}

}  // namespace lf
