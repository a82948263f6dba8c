// The Epson family: 8-pin heads (driver types 1, 2, 3, 21), the 24-pin head
// (23), which prints each dot row as three needles, and the 16-dot heads
// (25, 26), which print it as two. The wide heads expand a band byte through
// a table kept in plane 2 of the band buffer. The Epson colour family (22)
// sends its start, finish and paper moves through here as an 8-pin type.
#include "platform/invariant.h"
#include "print/drivers/drivers.h"
#include "print/output_channel.h"

namespace lf {

EpsonDriverState epson_driver_state;

void reset_epson_driver_state() { epson_driver_state = EpsonDriverState{}; }

namespace {

constexpr int TypeIbm = 3, TypeProprinter = 21, Type24Pin = 23, Type16DotNarrow = 25, Type16DotWide = 26;

bool sixteen_dot(int type) { return type == Type16DotNarrow || type == Type16DotWide; }

// The needles each band bit becomes, indexed by bit number. 24-pin head:
// three bytes t0 t1 t2, bit 7 (the top row) on the three top needles.
constexpr uint8_t Needles24[8][3] = {
    {0x00, 0x00, 0x07}, {0x00, 0x00, 0x38}, {0x00, 0x01, 0xC0}, {0x00, 0x0E, 0x00},
    {0x00, 0x70, 0x00}, {0x03, 0x80, 0x00}, {0x1C, 0x00, 0x00}, {0xE0, 0x00, 0x00},
};
// 16-dot heads: two bytes u0 u1, bit 0 (the top row) on the two top needles.
constexpr uint8_t Needles16[8][2] = {
    {0xC0, 0x00}, {0x30, 0x00}, {0x0C, 0x00}, {0x03, 0x00}, {0x00, 0xC0}, {0x00, 0x30}, {0x00, 0x0C}, {0x00, 0x03},
};

// ESC A n: the line spacing in dot rows (doubled on the 16-dot heads, whose
// unit is half a row); the heads that take ESC A as a stored value get
// ESC 2 to apply it.
void set_line_spacing(int n) {
  int type = configured_driver_type();
  if (sixteen_dot(type)) n *= 2;
  put_escape('A');
  put_byte(static_cast<uint8_t>(n));
  if (type == TypeIbm || type == TypeProprinter || sixteen_dot(type)) put_escape('2');
}

// ESC C 42: a form of 66 lines, what the printer's text mode keeps.
void set_text_form() {
  put_escape('C');
  put_byte(0x42);
}

void send_count(int count) {
  put_byte(static_cast<uint8_t>(count & 0xFF));
  put_byte(static_cast<uint8_t>(count >> 8));
}

// The table of `width` bytes per value in plane 2; the plane is zero when
// start runs, so only the set bits are written.
template <int Width>
void build_expansion_table(uint8_t* table, const uint8_t (&needles)[8][Width]) {
  for (int v = 0; v < 256; ++v)
    for (int bit = 0; bit < 8; ++bit)
      if (v & (1 << bit))
        for (int k = 0; k < Width; ++k) table[Width * v + k] |= needles[bit][k];
}

void start() {
  int type = configured_driver_type();
  if (type != TypeProprinter && !sixteen_dot(type)) put_escape('@');
  set_line_spacing(configured_pins());
  uint8_t* buffer = run_state.band_buffer;
  if (!buffer || (type != Type24Pin && !sixteen_dot(type))) return;
  epson_driver_state.expansion_table = buffer + ExpansionTableOffset;
  if (type == Type24Pin)
    build_expansion_table(epson_driver_state.expansion_table, Needles24);
  else
    build_expansion_table(epson_driver_state.expansion_table, Needles16);
}

// Each band byte as `width` table bytes; a run that never started has no
// table and prints the columns blank.
void send_expanded(uint8_t* band, int16_t last_column, int width) {
  const uint8_t* table = epson_driver_state.expansion_table;
  // The table lives in this run's band buffer; one left by an earlier run
  // would point into a buffer given back.
  LF_DCHECK(!table || table == run_state.band_buffer + ExpansionTableOffset);
  uint8_t out[3 * BandPlaneSize];
  std::size_t n = 0;
  for (int c = 0; c <= last_column && c < BandPlaneSize; ++c) {
    for (int k = 0; k < width; ++k) out[n++] = table ? table[width * band[c] + k] : 0;
    band[c] = 0;
  }
  put_bytes(out, n);
}

// A band moves the paper by its rows: a whole band by the spacing start set,
// the shorter last band of a page by a spacing of its own for its line feed.
void band(uint8_t* buffer, int16_t last_column, int rows) {
  int type = configured_driver_type();
  if (sixteen_dot(type)) {
    if (last_column >= 0) {
      put_escape('I');
      send_count(last_column + 1);
      send_expanded(buffer, last_column, 2);
    }
    // ESC J moves the paper in quarter rows: 20 is one band of 16 needles.
    put_escape('J');
    put_byte(static_cast<uint8_t>(4 * rows));
    return;
  }
  bool short_band = rows < configured_pins();
  if (short_band) set_line_spacing(rows);
  if (last_column >= 0) {
    if (type == Type24Pin) {
      put_escape('*');
      put_byte(0x21);
      send_count(last_column + 1);
      send_expanded(buffer, last_column, 3);
    } else {
      put_escape('L');
      send_count(last_column + 1);
      send_plane(buffer, last_column);
    }
  }
  put_crlf();
  if (short_band) set_line_spacing(configured_pins());
}

void finish() {
  set_line_spacing(12);
  set_text_form();
}

// Long moves are a form feed over a form of q lines of 85 rows, the rest one
// line of r rows; then the text form and the band spacing come back.
void advance(int n) {
  if (n < 1) return;
  int q = n / 85, r = n % 85;
  if (q > 0) {
    set_line_spacing(85);
    // The form length is one byte: a move of more than 255 forms is made of
    // several form feeds rather than a length that wraps.
    for (int left = q; left > 0; left -= 255) {
      put_escape('C');
      put_byte(static_cast<uint8_t>(left > 255 ? 255 : left));
      put_byte(0x0C);
    }
  }
  if (r > 0) {
    set_line_spacing(r);
    put_crlf();
  }
  set_line_spacing(12);
  set_text_form();
  set_line_spacing(configured_pins());
}

// The 8-pin and 24-pin heads print bit 7 at the top, the 16-dot heads bit 0.
int pin_bit(int row) { return sixteen_dot(configured_driver_type()) ? row : top_row_is_high_bit(row); }

}  // namespace

int epson_request(int op, const PrinterArgs& args) {
  static constexpr MonoFamily Family{start, band, finish, pin_bit, advance};
  return mono_request(Family, op, args);
}

void set_epson_line_spacing(int rows) { set_line_spacing(rows); }

}  // namespace lf
