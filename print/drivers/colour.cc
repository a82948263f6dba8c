/*
 * Draws into a band held as ink planes BandPlaneSize bytes apart, and prints it. Plotting and
 * filling touch the three ink planes only, where a clear bit k in the hue means that plane k gets
 * ink. ribbon_band then moves the dots common to all three inks into the fourth plane and sends
 * each plane that holds a dot as its own pass, zeroing it for the next band. colour_driver_state
 * remembers the selected ink between bands.
 */
#include "print/drivers/colour.h"

#include <cstring>

#include "compose/format_state.h"
#include "compose/renderer.h"
#include "print/output_channel.h"

namespace lf {

ColourDriverState colour_driver_state;

void reset_colour_driver_state() { colour_driver_state = ColourDriverState{}; }

namespace {

// The hue a fill ignores. Its low three bits are clear, so plotting it would ink all three planes
// like black.
constexpr int Neutral = 8;

struct RibbonPass {
  int plane;
  int16_t colour;
};
// The order in which the inks go over one line.
constexpr RibbonPass RibbonPasses[] = {{YellowPlane, 3}, {MagentaPlane, 5}, {CyanPlane, 6}, {BlackPlane, 0}};

// Pin rows beyond the head would index past the mask table.
int clamp_row(int row) { return row < 0 ? 0 : row > 7 ? 7 : row; }

}  // namespace

// Entry 8a + b: pin rows a to b of an eight-pin head, row 0 being bit 7.
const uint8_t RowMaskTable[64] = {
    0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF,  //
    0x00, 0x40, 0x60, 0x70, 0x78, 0x7C, 0x7E, 0x7F,  //
    0x00, 0x00, 0x20, 0x30, 0x38, 0x3C, 0x3E, 0x3F,  //
    0x00, 0x00, 0x00, 0x10, 0x18, 0x1C, 0x1E, 0x1F,  //
    0x00, 0x00, 0x00, 0x00, 0x08, 0x0C, 0x0E, 0x0F,  //
    0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x06, 0x07,  //
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03,  //
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,  //
};

// Hue 3 is binary 011, so only plane 2 is inked; 0 inks all three planes and 7 none, which makes
// mode 3 with hue 7 an erase.
void plot_colour(uint8_t* byte, int16_t mask, int16_t mode, int16_t hue) {
  auto m = static_cast<uint8_t>(mask);
  int inv = ~hue;
  for (int k = 0; k < 3; ++k) {
    uint8_t& b = byte[k * BandPlaneSize];
    bool inked = (inv >> k) & 1;
    switch (mode) {
      case 0: b = static_cast<uint8_t>(b & ~m); break;
      case 1:
      case 2:
      case 3: b = static_cast<uint8_t>(inked ? b | m : b & ~m); break;
      case 4:
        if (inked) b = static_cast<uint8_t>(b ^ m);
        break;
      default: return;
    }
  }
}

namespace {
void plot_colour_columns(uint8_t* first, int columns, int step, int16_t mask, int16_t mode, int16_t hue) {
  // The word loop treats every mode but 0 and 4 as a set, so modes plot_colour would ignore must
  // be turned away here. Steps 1 and 2 both divide eight, which lets one pattern word serve every
  // group of columns.
  if (!first || mode < 0 || mode > 4 || (step != 1 && step != 2)) return;
  const uint64_t m = run_word(static_cast<uint8_t>(mask), step);
  int c = 0;
  for (; c + 8 <= columns; c += 8) {
    for (int k = 0; k < 3; ++k) {
      uint8_t* at = first + k * BandPlaneSize + c;
      const bool inked = (~hue >> k) & 1;
      uint64_t w;
      std::memcpy(&w, at, sizeof w);
      if (mode == 0)
        w &= ~m;
      else if (mode == 4)
        w = inked ? w ^ m : w;
      else
        w = inked ? w | m : w & ~m;
      std::memcpy(at, &w, sizeof w);
    }
  }
  // The columns left after the last full word: of 21 columns at step 2, two words cover 0 to 15
  // and this plots 16, 18 and 20.
  for (; c < columns; c += step) plot_colour(first + c, mask, mode, hue);
}
}  // namespace

void plot_colour_runs(const PrinterArgs& args) {
  if (!args.pointer || !args.runs) return;
  for (int i = 0; i < args.value[2]; ++i) {
    const PlotRunSpan& run = args.runs[i];
    plot_colour_columns(args.pointer + run.first, run.columns, run.step, run.mask, args.value[0], args.value[1]);
  }
}

void fill_colour(const PrinterArgs& args, int row_shift) {
  int hue = args.value[0], first = args.value[1], end = args.value[2];
  if (hue == Neutral) return;
  int count;
  if (first == -1) {
    first = 0;
    count = format_state.page_width;
  } else {
    // The end column is exclusive: 10 to 20 fills columns 10 to 19.
    count = end - first;
  }
  // The area is cut to the band buffer's columns: a box reaching past the
  // paper must not write beyond the planes, nor make the band send them.
  int last = first + count - 1;
  if (last > BandPlaneSize - 1) last = BandPlaneSize - 1;
  if (last > render_state.last_used_column) render_state.last_used_column = static_cast<int16_t>(last);
  int a = clamp_row(args.value[3] + row_shift), b = clamp_row(args.value[4] + row_shift);
  // Rows 2 to 4 give entry 20, 38h; with a row shift of 1 they become rows 3 to 5, entry 29, 1Ch.
  uint8_t mask = a <= b ? RowMaskTable[8 * a + b] : 0;
  uint8_t* band = run_state.band_buffer;
  if (!band) return;
  for (int col = first < 0 ? 0 : first; col <= last; ++col) plot_colour(band + col, mask, 3, static_cast<int16_t>(hue));
}

void ribbon_band(uint8_t* band, int16_t last_column, SelectRibbon select, bool line_feed) {
  int columns = last_column + 1;
  if (columns > BandPlaneSize) columns = BandPlaneSize;
  uint8_t* plane[4] = {band, band + BandPlaneSize, band + 2 * BandPlaneSize, band + 3 * BandPlaneSize};
  int last[4] = {-1, -1, -1, -1};
  for (int c = 0; c < columns; ++c) {
    // Taken before the inks are cleared: bytes F0h, 3Ch and 30h share 30h, which goes to black and
    // leaves C0h, 0Ch and 0.
    auto k = static_cast<uint8_t>(plane[0][c] & plane[1][c] & plane[2][c]);
    plane[3][c] = k;
    for (int p = 0; p < 3; ++p) plane[p][c] = static_cast<uint8_t>(plane[p][c] & ~k);
    for (int p = 0; p < 4; ++p)
      if (plane[p][c]) last[p] = c;
  }
  for (const RibbonPass& pass : RibbonPasses) {
    if (last[pass.plane] < 0) continue;
    if (colour_driver_state.ribbon_colour != pass.colour) {
      select(pass.colour);
      colour_driver_state.ribbon_colour = pass.colour;
    }
    // The count stops at this plane's own last dot, not the band's. It goes out low byte first, so
    // 300 columns are sent as 2Ch 01h.
    int count = last[pass.plane] + 1;
    put_escape('L');
    put_byte(static_cast<uint8_t>(count & 0xFF));
    put_byte(static_cast<uint8_t>(count >> 8));
    uint8_t* bytes = plane[pass.plane];
    put_bytes(bytes, static_cast<std::size_t>(count));
    // Bytes beyond the count are already zero, so this empties the plane over the band's columns.
    std::memset(bytes, 0, static_cast<std::size_t>(count));
    put_byte('\r');
  }
  if (line_feed) put_byte('\n');
}

}  // namespace lf
