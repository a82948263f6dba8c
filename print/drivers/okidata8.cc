// The Okidata 8-pin family (driver type 8): counted graphics with the count
// in two 7-bit parts, paper moves in lines of at most 63 rows.
#include "print/drivers/drivers.h"
#include "print/output_channel.h"

namespace lf {

namespace {

constexpr int LongestLine = 63;
constexpr int BandRows = 8;

// ESC % 9 and the line spacing in 144ths of an inch, twice the rows.
void set_oki_spacing(int rows) {
  put_escape('%');
  put_byte('9');
  put_byte(static_cast<uint8_t>(2 * rows));
}

// 1D: the graphics character pitch.
void start() {
  put_byte(0x1D);
  set_oki_spacing(configured_pins());
}

// The shorter last band of a page feeds by a spacing of its own rows.
void band(uint8_t* buffer, int16_t last_column, int rows) {
  bool short_band = rows < BandRows;
  if (short_band) set_oki_spacing(rows);
  if (last_column >= 0) {
    int count = last_column + 1;
    put_escape('%');
    put_byte('1');
    put_byte(static_cast<uint8_t>(count / 128));
    put_byte(static_cast<uint8_t>(count % 128));
    send_plane(buffer, last_column);
  }
  put_crlf();
  if (short_band) set_oki_spacing(BandRows);
}

// 1E: the text pitch; ESC % 9 18: the text line spacing.
void finish() {
  put_byte(0x1E);
  set_oki_spacing(12);
  put_byte(0x0D);
}

// The band spacing afterwards is always that of 8 rows, the only head of
// this family, and it is sent for a move of no rows too.
void advance(int n) {
  int q = n / LongestLine, r = n % LongestLine;
  if (q > 0) {
    set_oki_spacing(LongestLine);
    for (int i = 0; i < q; ++i) put_crlf();
  }
  if (r > 0) {
    set_oki_spacing(r);
    put_crlf();
  }
  set_oki_spacing(BandRows);
}

}  // namespace

int okidata8_request(int op, const PrinterArgs& args) {
  static constexpr MonoFamily Family{start, band, finish, top_row_is_high_bit, advance};
  return mono_request(Family, op, args);
}

}  // namespace lf
