// What the three colour families share: the three-ink plot and fill, the row
// mask table, the ribbon separation band of the two ribbon printers, and the
// values the families keep for the whole run.
#pragma once
#include <cstdint>

#include "compose/run_state.h"

namespace lf {

// Planes of the band buffer as the colour drivers use them. Plot and fill
// write the three inks; the ribbon separation fills the black plane.
constexpr int CyanPlane = 0, MagentaPlane = 1, YellowPlane = 2, BlackPlane = 3;

// Kept across bands, pages and copies: set at program start, never reset by
// start or finish.
struct ColourDriverState {
  int16_t ribbon_colour = 0;  // ink selected on a ribbon printer: 0 black, 3 yellow, 5 magenta, 6 cyan
  int16_t row_remainder = 0;  // type 27: 0..6, the part of a dot row not yet moved
};

extern ColourDriverState colour_driver_state;

// The state as at program start (tests run many printers in one process).
void reset_colour_driver_state();

// Bits 7 - a down to 7 - b set for pin rows a to b, 0 when a > b; index 8a + b.
extern const uint8_t RowMaskTable[64];

// One column of the band: `byte` is its byte in the cyan plane. Mode 0 clears
// the mask bits in the three ink planes, 1..3 give them exactly the hue's
// inks, 4 inverts them in the planes the hue inks; other modes do nothing.
void plot_colour(uint8_t* byte, int16_t mask, int16_t mode, int16_t hue);
// The runs of PrinterPlotRuns: plot_colour with each run's mask on every
// step'th byte of its columns, eight bytes of each plane at a time.
void plot_colour_runs(const PrinterArgs& args);

// The fill request (hue, first column or -1 for the paper width, end column,
// first and last pin row): plots the area in mode 3 and raises the renderer's
// last used column. `row_shift` moves the pin rows down to the bits of a head
// with fewer than eight pins.
void fill_colour(const PrinterArgs& args, int row_shift);

// The four inks of a ribbon printer, yellow first; `select` sends the
// printer's colour selection for one of them.
using SelectRibbon = void (*)(int16_t colour);

// The band of a ribbon printer: the black dots are separated into plane 3 and
// every plane that holds a dot is printed over the same line in the order
// yellow, magenta, cyan, black, selecting the ribbon only when it changes.
// Every plane is zero afterwards. With `line_feed` a LF ends the line (the
// paper moves by the line spacing); without it only the CR of the last pass.
void ribbon_band(uint8_t* band, int16_t last_column, SelectRibbon select, bool line_feed);

// The colour families' handlers for printer_request.
int jetprinter_request(int op, const PrinterArgs& args);
int epson_colour_request(int op, const PrinterArgs& args);
int ibm_colour_request(int op, const PrinterArgs& args);

}  // namespace lf
