// Helpers the monochrome families share: the configured model's values and
// the two ways a plane goes to the printer.
#include "print/drivers/drivers.h"

#include <cstring>

#include "compose/format_state.h"
#include "compose/printer_table.h"
#include "print/output_channel.h"

namespace lf {

int configured_driver_type() { return format_state.printer_entry ? format_state.printer_entry->driver_type : 0; }

int configured_pins() { return format_state.printer_entry ? format_state.printer_entry->pins : 8; }

void send_plane(uint8_t* band, int16_t last_column) {
  if (last_column < 0) return;
  put_bytes(band, static_cast<std::size_t>(last_column) + 1);
  std::memset(band, 0, static_cast<std::size_t>(last_column) + 1);
}

// With eight pins a row count of 3 stays 3, while 0, a negative count or 12 gives 8.
int band_rows(const PrinterArgs& args) {
  int pins = configured_pins();
  return args.value[1] > 0 && args.value[1] < pins ? args.value[1] : pins;
}

// With a last column of -1 the loop sends no data, but the closing 03 0E still goes out.
void send_escaped_plane(uint8_t* band, int16_t last_column, int) {
  // At worst every byte is doubled; the band ends with 03 0E.
  uint8_t out[2 * BandPlaneSize + 2];
  std::size_t n = 0;
  for (int c = 0; c <= last_column && c < BandPlaneSize; ++c) {
    // Data 41 03 leaves as 41 03 03, then the closing 03 0E.
    if (band[c] == 0x03) out[n++] = 0x03;
    out[n++] = band[c];
    band[c] = 0;
  }
  out[n++] = 0x03;
  out[n++] = 0x0E;
  put_bytes(out, n);
}

// Turns the request's numbered values into the arguments of the family's functions. The family's
// band function is handed the row count already settled by band_rows, so it need not check for a
// missing or too large one.
int mono_request(const MonoFamily& family, int op, const PrinterArgs& args) {
  switch (op) {
    case PrinterStart: family.start(); break;
    case PrinterBand: family.band(args.pointer, args.value[0], band_rows(args)); break;
    case PrinterFinish: family.finish(); break;
    case PrinterPinBit: return family.pin_bit(args.value[0]);
    case PrinterAdvance: family.advance(args.value[0]); break;
    case PrinterPlot: plot_mono(args.pointer, args.value[0], args.value[1]); break;
    // The values are laid out differently from a single plot: here value 0 is the mode and value 2
    // the number of runs, and each run brings its own mask.
    case PrinterPlotRuns: plot_mono_runs(args.pointer, args.runs, args.value[2], args.value[0]); break;
    case PrinterPlaneRuns: return 1;
    default: break;
  }
  return 0;
}

int top_row_is_bit_0(int row) { return row; }

// With eight pins row 0 is bit 7 and row 7 is bit 0; with seven, row 0 is bit 6.
int top_row_is_high_bit(int row) { return configured_pins() - 1 - row; }

}  // namespace lf
