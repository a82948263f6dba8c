// The six monochrome driver families: their handlers for printer_request,
// and the values two of them keep for the whole run. Every band handler
// zeroes each plane 0 byte as it sends it, so the renderer draws the next
// band on an empty plane.
#pragma once
#include <cstdint>

#include "compose/renderer.h"
#include "compose/run_state.h"

namespace lf {

// Epson (driver types 1, 2, 3, 21, 23, 25, 26), C. Itoh (4, 5, 12), IDS
// (6, 7), Okidata 8-pin (8), Okidata 7-pin (9, 10, 11) and Sixel (16, 17,
// 18). They know the operations start to plot; fill and unknown codes do
// nothing. The result is the bit number for pin_bit, else 0.
int epson_request(int op, const PrinterArgs& args);
int citoh_request(int op, const PrinterArgs& args);
int ids_request(int op, const PrinterArgs& args);
int okidata8_request(int op, const PrinterArgs& args);
int okidata7_request(int op, const PrinterArgs& args);
int sixel_request(int op, const PrinterArgs& args);

// Offset of plane 2 in the band buffer: monochrome printing never draws
// there, so the 24-pin and 16-dot variants keep their expansion table in it.
constexpr int ExpansionTableOffset = 2 * BandPlaneSize;

// Set by start for driver types 23, 25 and 26 and used by every band until
// the run ends: 256 entries of 3 bytes (type 23) or 2 bytes (25, 26) inside
// the band buffer, which the run owns.
struct EpsonDriverState {
  uint8_t* expansion_table = nullptr;
};

// Sevenths of a form line not yet moved, 0..6 (a dot row is four sevenths);
// set to 0 by start only, so it carries across pages and copies.
struct IdsDriverState {
  int16_t row_remainder = 0;
};

extern EpsonDriverState epson_driver_state;
extern IdsDriverState ids_driver_state;

// The states as at program start (tests run many printers in one process).
void reset_epson_driver_state();
void reset_ids_driver_state();

// The operations of one monochrome family, dispatched by mono_request:
// plot is plot_mono for every family; fill and unknown codes do nothing.
// `band` gets the rows the band holds, the pins unless it is the shorter
// band of a page whose length is not a multiple of the pins, and moves the
// paper by just those rows where the head can (not IDS and Okidata 7-pin).
struct MonoFamily {
  void (*start)();
  void (*band)(uint8_t* band, int16_t last_column, int rows);
  void (*finish)();
  int (*pin_bit)(int row);
  void (*advance)(int rows);
};
int mono_request(const MonoFamily& family, int op, const PrinterArgs& args);

// The two ways a head numbers its pins: the top row is bit 0, or the top row
// is the highest bit of the configured pins.
int top_row_is_bit_0(int row);
int top_row_is_high_bit(int row);

// What the families share. The configured model's driver type and pins
// (0 and 8 before a model is configured).
int configured_driver_type();
int configured_pins();
// The rows of a band request: its row count when that is fewer than the
// pins, else the pins.
int band_rows(const PrinterArgs& args);
// Sends plane 0 bytes 0 to last column as they are, zeroing each.
void send_plane(uint8_t* band, int16_t last_column);
// The same for the IDS and Okidata 7-pin heads, where 03 starts a command:
// a data byte 03 is sent twice. Then 03 0E ends the graphics line, which
// moves the paper by the seven pins whatever the band's rows.
void send_escaped_plane(uint8_t* band, int16_t last_column, int rows);

// The Epson family's ESC A line spacing of `rows` dot rows (with ESC 2 on
// the heads that need it); the Epson colour family sets a short band's
// spacing with it.
void set_epson_line_spacing(int rows);

}  // namespace lf
