// The run-wide records and the three key helpers every mode shares: the Esc
// poll before each source line, the continue-key wait and its key test.
#include "compose/run_state.h"

#include "compose/fatal_error.h"
#include "compose/presenter_keys.h"
#include "platform/keyboard.h"

namespace lf {

PrintOptions print_options;
RunState run_state;

namespace {

// Esc outside a screen show ends with the termination line (-1); in a screen
// show it ends the program quietly (-2).
[[noreturn]] void escape_stop() { fatal_error(print_options.screen ? -2 : -1); }

constexpr int16_t MaxWaitSeconds = 3200;

}  // namespace

int send_printer_request(int op, const PrinterArgs& args) {
  return run_state.printer.request ? run_state.printer.request(op, args) : 0;
}

void send_output_byte(uint8_t byte) {
  if (run_state.printer.put_byte) run_state.printer.put_byte(byte);
}

void check_escape() {
  // Keys typed while pages are passed over are for the page being sought.
  if (print_options.lock || run_state.show_skipping) return;
  while (key_waiting())
    if (read_key() == KeyEsc) escape_stop();
}

int is_continue_key(int key) {
  if (key == KeyEsc) escape_stop();
  return key == KeySpace || key == KeyEnter || key == KeyPgDn;
}

void wait_for_key(int16_t limit) {
  // Pages passed over on the way to a page chosen by key are not shown.
  if (run_state.show_skipping) return;
  if (run_state.show_mode) ++run_state.show_waits;
  // Keys passed over do not begin the wait again: one picture per wait.
  KeyWait wait;
  bool presenter = presenter_keys_on();
  int32_t digits = -1;
  if (limit < 0) {
    for (;;) {
      int key = read_key();
      // Input that has ended goes on as if Enter was pressed.
      if (key == KeyEnd) return;
      if (presenter ? take_presenter_key(key, digits) : is_continue_key(key) != 0) return;
    }
  }
  if (limit > MaxWaitSeconds) limit = MaxWaitSeconds;
  int16_t left = static_cast<int16_t>(limit * 10);
  for (;;) {
    pending_key = 0;
    int16_t passed = timed_key_wait(left);
    int key = pending_key;
    pending_key = 0;
    if (key == 0) return;
    if (presenter && key != KeyEsc) {
      if (take_presenter_key(key, digits)) return;
    } else if (key == KeySpace || key == KeyEnter || key == KeyPgDn) {
      return;
    }
    if (key == KeyEsc) {
      if (print_options.lock) return;
      fatal_error(-2);
    }
    left = static_cast<int16_t>(left - passed);
    if (left <= 0) return;
  }
}

}  // namespace lf
