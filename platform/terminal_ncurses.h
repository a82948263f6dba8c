// The terminal lfedit runs on, drawn through ncurses: the text display
// memory is shown as Unicode (code page 437) with its attributes as colours,
// bold and reverse. Keys keep coming from the key source of key_source.h;
// this only switches the terminal to raw input so that Ctrl-S, Ctrl-Q and
// Ctrl-C reach the editor as keys. The terminal is restored on every exit,
// on SIGTERM and SIGHUP and after a crash signal.
#pragma once
#include <string>

#include "platform/terminal_screen.h"

namespace lf {

// True when standard input and output are both a terminal.
bool terminal_is_interactive();

// True while curses has the terminal (lfedit running on it). The sixel
// presenter then draws on curses' own screen instead of switching screens.
bool curses_has_terminal();
// Something else drew over the terminal: curses' next refresh repaints
// every cell.
void curses_terminal_drawn_over();

class NcursesTerminal final : public TextPresenter {
 public:
  // Takes over the terminal. False, with `error` set and the terminal left
  // as it was, when there is none or it is smaller than 80 by 25. Start it
  // after the key source, so that its restoring runs first.
  bool start(std::string& error);
  // Gives the terminal back; harmless when not started.
  static void stop();

  void present(const uint8_t* memory, int cursor_col, int cursor_row, bool cursor_on) override;
  void tone(int frequency, int ticks) override;
};

}  // namespace lf
