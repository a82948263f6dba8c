// The IDS family (driver types 6, 7): bands between the printer's 03
// commands, and paper moves in form lines of which a dot row is four
// sevenths; the sevenths not yet moved are carried to the next move.
#include "print/drivers/drivers.h"
#include "print/output_channel.h"

namespace lf {

IdsDriverState ids_driver_state;

void reset_ids_driver_state() { ids_driver_state = IdsDriverState{}; }

namespace {

constexpr int LongestMove = 527;  // lines one ESC D form can hold

// 03 02 leaves graphics; 03 enters it again.
void leave_graphics() {
  put_byte(0x03);
  put_byte(0x02);
}

// ESC D "," lines ",$" sets a form of that many lines; 19 moves the paper
// to its end.
void move_lines(int lines) {
  char digits[7];
  format_digits(digits, static_cast<int16_t>(lines), 0);
  put_escape('D');
  put_text(",");
  put_text(digits);
  put_text(",$");
  put_byte(0x19);
}

void start() {
  ids_driver_state.row_remainder = 0;
  put_byte(0x03);
}

// ESC D ",-4,$": the form back to the text setting.
void finish() {
  leave_graphics();
  put_escape('D');
  put_text(",-4,$");
}

// Sent also for no rows at all, as the page end does for a full page.
void advance(int n) {
  leave_graphics();
  int a = 4 * n + ids_driver_state.row_remainder;
  ids_driver_state.row_remainder = static_cast<int16_t>(a % 7);
  int u = a / 7;
  int q = u / LongestMove, r = u % LongestMove;
  if (q > 0) {
    put_escape('D');
    put_text(",527,$");
    for (int i = 0; i < q; ++i) put_byte(0x19);
  }
  if (r > 0) move_lines(r);
  put_byte(0x03);
}

}  // namespace

int ids_request(int op, const PrinterArgs& args) {
  // 03 0E always moves the paper by the seven pins.
  static constexpr MonoFamily Family{start, send_escaped_plane, finish, top_row_is_bit_0, advance};
  return mono_request(Family, op, args);
}

}  // namespace lf
