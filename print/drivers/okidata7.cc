// The Okidata 7-pin family (driver types 9, 10, 11): bands between the
// printer's 03 commands as on the IDS heads, paper moves in half rows, at
// most 127 a line.
#include "print/drivers/drivers.h"
#include "print/output_channel.h"

namespace lf {

namespace {

constexpr int TypeStep2 = 9;
constexpr int LongestLine = 127;  // half rows

// ESC % 9 and the line spacing in half rows.
void set_spacing(int half_rows) {
  put_escape('%');
  put_byte('9');
  put_byte(static_cast<uint8_t>(half_rows));
}

// 18 clears the buffer; 1D (Step 2) or 1C selects the graphics pitch; 03
// enters graphics.
void start() {
  put_byte(0x18);
  put_byte(configured_driver_type() == TypeStep2 ? 0x1D : 0x1C);
  put_byte(0x03);
}

// 03 02 leaves graphics; 1E the text pitch; ESC 5 the text line spacing.
void finish() {
  put_byte(0x03);
  put_byte(0x02);
  put_byte(0x1E);
  put_escape('5');
  put_byte(0x0D);
}

void advance(int n) {
  if (n < 1) return;
  put_byte(0x03);
  put_byte(0x02);
  int m = 2 * n;
  set_spacing(LongestLine);
  for (int i = m / LongestLine; i > 0; --i) put_crlf();
  if (int r = m % LongestLine; r > 0) {
    set_spacing(r);
    put_crlf();
  }
  set_spacing(0);
  put_byte(0x03);
}

}  // namespace

int okidata7_request(int op, const PrinterArgs& args) {
  // 03 0E always moves the paper by the seven pins.
  static constexpr MonoFamily Family{start, send_escaped_plane, finish, top_row_is_bit_0, advance};
  return mono_request(Family, op, args);
}

}  // namespace lf
