// The editor's compositions of the open page: F2 shows it on the graphics
// screen, Ctrl-T composes it without showing it to find where the character
// under the cursor lands, and Ctrl-S estimates that place from the editor's
// own measurement. The composition library reads the open page's lines,
// builds its objects in the preview area, and every stop inside it comes
// back here instead of ending the program.
#pragma once
#include <string>

namespace lf {

// The keys of show_position.
constexpr int KeyCtrlS = 19, KeyCtrlT = 20;

// How the last composition ended: -1 no failure, -2 Esc, otherwise the
// message number (1..51 the editor's, 100 and up the library's), with the
// name shown behind it; in position mode also where the marked character
// landed.
struct PositionResult {
  int result = -1;
  std::string name;
  int x = 0, y = 0;  // where the marked character landed, when it was found
};
extern PositionResult position_result;

// Bytes of the preview area the last composition used, for "Memory limits".
extern long preview_bytes_used;

// One composition of the page text from `page_start` to `page_end`. Unless
// run_state.position_mode is set the page is shown on the graphics screen
// (mode 6) and the screen is back in text mode afterwards, also after a
// failure.
void preview_page(const char* page_start, const char* page_end);

// What the composition library's stops become while the editor composes:
// in position mode the result is kept; otherwise the message is shown in
// text mode and a continue key is awaited (Esc, -2, returns at once).
void composition_failure(int message, const std::string& name);

// F2 "Preview": the open page on the graphics screen, then the editor's
// screen, and message 49 when the page had formatting errors and
// "Warning with message" is set.
void preview_open_page();

// The position of the cursor's character on row 1: KeyCtrlT the exact one
// from a composition, KeyCtrlS the estimate. The status row comes back two
// passes of the command loop later.
void show_position(int key);

}  // namespace lf
