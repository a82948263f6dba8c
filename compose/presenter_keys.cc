// Presenter keys (presenter_keys.h): the key table, and what a key does at a
// wait.
#include "compose/presenter_keys.h"

#include "compose/renderer.h"
#include "compose/run_state.h"
#include "platform/keyboard.h"

namespace lf {
namespace {

struct PresenterKey {
  int key;
  PresenterAction action;
};

// PC key codes: a character, or 123 + the scan code for keys without one.
constexpr PresenterKey PresenterKeys[] = {
    {' ', PresenterAction::GoOn},     {13, PresenterAction::GoOn},   {204, PresenterAction::GoOn},  // PgDn
    {200, PresenterAction::GoOn},                                                                   // Right
    {196, PresenterAction::Previous},                                                               // PgUp
    {8, PresenterAction::Previous},                                                                 // Backspace
    {198, PresenterAction::Previous},                                                               // Left
    {194, PresenterAction::First},                                                                  // Home
    {202, PresenterAction::Last},                                                                   // End
    {'b', PresenterAction::Black},    {'.', PresenterAction::Black}, {'w', PresenterAction::White},
};

constexpr int32_t MaxPageDigits = 99999;  // more digits than any deck has pages stop adding

}  // namespace

PresenterAction presenter_action(int key) {
  if (key >= '0' && key <= '9') return PresenterAction::Digit;
  for (const PresenterKey& k : PresenterKeys)
    if (k.key == key) return k.action;
  return PresenterAction::None;
}

bool presenter_keys_on() { return run_state.show_mode && !print_options.lock; }

bool take_presenter_key(int key, int32_t& digits) {
  PresenterAction action = presenter_action(key);
  // A number typed is taken by Enter and dropped by any other key.
  if (action != PresenterAction::Digit && key != 13) digits = -1;
  switch (action) {
    case PresenterAction::Digit:
      digits = digits < 0 ? key - '0' : digits > MaxPageDigits ? digits : digits * 10 + (key - '0');
      return false;
    case PresenterAction::GoOn:
      if (key == 13 && digits >= 0) throw ShowJump{digits};
      return true;
    case PresenterAction::Previous: throw ShowJump{run_state.page_number - 1};
    case PresenterAction::First: throw ShowJump{1};
    case PresenterAction::Last: throw ShowJump{ShowLastPage};
    case PresenterAction::Black:
    case PresenterAction::White: {
      if (screen_port.blank) screen_port.blank(action == PresenterAction::White);
      int next = read_key();
      if (screen_port.unblank) screen_port.unblank();
      if (next == KeyEsc) is_continue_key(next);  // Esc ends the show even from a black screen
      return false;
    }
    case PresenterAction::None: break;
  }
  return is_continue_key(key) != 0;
}

}  // namespace lf
