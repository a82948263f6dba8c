// The keys a person giving a talk reaches for at a wait of a screen show:
// back a page, the first or last page, a page by its number, a black or
// white screen, and on. Not in a preview, and not under the lock option,
// where such keys are passed over like any other.
#pragma once
#include <cstdint>

namespace lf {

enum class PresenterAction {
  None,      // not a presenter key
  GoOn,      // Space, Enter, PgDn, Right
  Previous,  // PgUp, Backspace, Left
  First,     // Home
  Last,      // End
  Digit,     // 0 to 9: part of a page number, which Enter takes
  Black,     // b or .: the screen black until the next key
  White,     // w: white likewise
};

// The action of a PC key code (key_source.h).
PresenterAction presenter_action(int key);

// A page chosen by a presenter key, thrown from the wait to the run loop,
// which composes the show again from the start of the pass up to that page
// without showing the pages before it. ShowLastPage is the last page.
struct ShowJump {
  int32_t page;
};
constexpr int32_t ShowLastPage = INT32_MAX;

// True at the waits of a screen show without the lock option.
bool presenter_keys_on();

// Acts on `key` at a wait: throws ShowJump for a page, blanks the screen
// until the next key (and goes on waiting), gathers digits in `digits`
// (-1: none typed). True when the wait should end; false when it goes on.
// Esc ends the show, as at every wait.
bool take_presenter_key(int key, int32_t& digits);

}  // namespace lf
