// The C. Itoh family (driver types 4, 5, 12): bands as counted graphics with
// a four-digit count, paper moves in steps of the feed pitch, at most 49 rows.
#include "print/drivers/drivers.h"
#include "print/output_channel.h"

namespace lf {

namespace {

constexpr int TypeAppleMatrix = 12;
constexpr int LongestPitch = 49;

// ESC T and two digits: the line feed pitch in 144ths of an inch, twice the
// rows; pitches the printer cannot take are not sent.
void set_feed_pitch(int rows) {
  if (rows > LongestPitch || rows < 0) return;
  char digits[3];
  format_digits(digits, static_cast<int16_t>(2 * rows), 2);
  put_escape('T');
  put_text(digits);
}

// ESC T "16" (one band of 8 rows), ESC P: proportional pitch off.
void start() {
  put_escape('T');
  put_text("16");
  put_escape('P');
}

// The shorter last band of a page feeds by a pitch of its own rows.
void band(uint8_t* buffer, int16_t last_column, int rows) {
  bool short_band = rows < configured_pins();
  if (short_band) set_feed_pitch(rows);
  if (last_column >= 0) {
    char digits[5];
    format_digits(digits, static_cast<int16_t>(last_column + 1), 4);
    put_escape(configured_driver_type() == TypeAppleMatrix ? 'G' : 'S');
    put_text(digits);
    send_plane(buffer, last_column);
  }
  put_crlf();
  if (short_band) set_feed_pitch(configured_pins());
}

// ESC A: the text line spacing; ESC N: the pica pitch.
void finish() {
  put_escape('A');
  put_escape('N');
}

void advance(int n) {
  if (n < 1) return;
  set_feed_pitch(LongestPitch);
  for (int i = n / LongestPitch; i > 0; --i) put_crlf();
  if (int r = n % LongestPitch; r > 0) {
    set_feed_pitch(r);
    put_crlf();
  }
  set_feed_pitch(configured_pins());
}

}  // namespace

int citoh_request(int op, const PrinterArgs& args) {
  static constexpr MonoFamily Family{start, band, finish, top_row_is_bit_0, advance};
  return mono_request(Family, op, args);
}

}  // namespace lf
