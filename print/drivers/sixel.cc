// The Sixel family (driver types 16, 17, 18): each column of a six-row band
// is one printable character, 3F plus its six bits; "-" ends a sixel line
// and moves the paper by one band.
#include "compose/fatal_error.h"
#include "print/drivers/drivers.h"
#include "print/output_channel.h"

namespace lf {

namespace {

constexpr int BandRows = 6;
constexpr int MsgInternalError = 100;

// ESC [ 0 " z, ESC [ 0 w, ESC [ 0 1 space: the printer's graphics set-up;
// ESC P q: enter sixel graphics.
void start() { put_text("\x1b[0\"z\x1b[0w\x1b[01 \x1bPq"); }

// "-" moves the paper by six rows: a shorter band (the last of a page whose
// length is not a multiple of 6 dots) cannot be printed, as its move cannot.
void band(uint8_t* buffer, int16_t last_column, int rows) {
  if (rows < BandRows) fatal_error(MsgInternalError);
  uint8_t out[BandPlaneSize + 1];
  std::size_t n = 0;
  for (int c = 0; c <= last_column && c < BandPlaneSize; ++c) {
    out[n++] = static_cast<uint8_t>(buffer[c] + 0x3F);
    buffer[c] = 0;
  }
  out[n++] = '-';
  put_bytes(out, n);
}

// ESC \ leaves sixel graphics.
void finish() { put_escape('\\'); }

// The paper moves only by whole bands; a move that is not one (a page
// length that is not a multiple of 6 dots) cannot be printed.
void advance(int n) {
  for (int i = n / BandRows; i > 0; --i) put_byte('-');
  if (n % BandRows > 0) fatal_error(MsgInternalError);
}

}  // namespace

int sixel_request(int op, const PrinterArgs& args) {
  static constexpr MonoFamily Family{start, band, finish, top_row_is_bit_0, advance};
  return mono_request(Family, op, args);
}

}  // namespace lf
