// ncurses presenter for lfedit's text screen.
#include "platform/terminal_ncurses.h"

// Must come before curses.h, which may otherwise leave cchar_t, setcchar and mvadd_wch undeclared.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"

namespace lf {
namespace {

// True from initscr until endwin. stop() and the signal handler both clear it, so whichever comes
// second does not end curses again.
bool started = false;

constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// previous[i] holds the action that Signals[i] had before, so both arrays are walked with the same
// index.
struct sigaction previous[sizeof Signals / sizeof Signals[0]];

// Ends curses, then lets the handler that was there before (the key
// source's, which puts the terminal mode back) or the default action run.
void restore_on_signal(int sig) {
  if (started) {
    endwin();
    started = false;
  }
  for (std::size_t i = 0; i < sizeof Signals / sizeof Signals[0]; ++i)
    if (Signals[i] == sig) sigaction(sig, &previous[i], nullptr);
  // The signal is blocked while its handler runs, so this one stays pending and reaches the action
  // just put back once the handler returns.
  raise(sig);
}

void install_signal_handlers() {
  for (std::size_t i = 0; i < sizeof Signals / sizeof Signals[0]; ++i) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = restore_on_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(Signals[i], &sa, &previous[i]);
  }
}

// PC colour numbers (blue = 1, red = 4) to curses' (red = 1, blue = 4).
constexpr short CursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
bool colours = false;

// Splits a PC attribute into curses flags and a colour pair; bit 7 is dropped. With colours, 1Eh
// gives fg 6, bg 1, bold and pair 1 + 8 + 6 = 15. 07h keeps pair 0, the terminal's own colours.
// Without colours, a background other than black becomes reverse video.
attr_t curses_attribute(uint8_t attribute, short& pair) {
  int fg = attribute & 7, bg = (attribute >> 4) & 7;
  attr_t a = (attribute & 8) ? A_BOLD : A_NORMAL;
  pair = 0;
  if (bg == 7 && fg == 0) return a | A_REVERSE;  // the reverse-video attribute 70h
  if (colours && !(fg == 7 && bg == 0))
    pair = static_cast<short>(1 + bg * 8 + fg);
  else if (bg != 0)
    a |= A_REVERSE;
  return a;
}

// The character a cell shows. The code page table keeps a few controls as
// controls for consoles; in a cell they are the PC's symbols.
wchar_t cell_glyph(uint8_t code) {
  switch (code) {
    case 7: return 0x2022;
    case 8: return 0x25D8;
    case 9: return 0x25CB;
    case 10: return 0x25D9;
    case 13: return 0x266A;
    default: return static_cast<wchar_t>(Cp437ToUnicode[code]);
  }
}

}  // namespace

bool terminal_is_interactive() { return isatty(0) && isatty(1); }

bool NcursesTerminal::start(std::string& error) {
  if (!terminal_is_interactive()) {
    error = "lfedit needs a terminal.";
    return false;
  }
  if (!initscr()) {
    error = "lfedit cannot use this terminal.";
    return false;
  }
  started = true;
  if (LINES < TextRows || COLS < TextColumns) {
    int rows = LINES, cols = COLS;
    stop();
    error = "lfedit needs a terminal of at least 80 by 25 characters; this one has " + std::to_string(cols) + " by " +
            std::to_string(rows) + ".";
    return false;
  }
  // Covers an exit that skips stop(); after an earlier stop() it finds started false and does
  // nothing.
  std::atexit(stop);
  install_signal_handlers();
  raw();
  noecho();
  nonl();
  // Pair 0 is reserved by curses, so the 64 combinations take pairs 1 to 64, which needs
  // COLOR_PAIRS of at least 65.
  if (has_colors() && start_color() == OK && COLOR_PAIRS > 64) {
    colours = true;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 8; ++fg) init_pair(static_cast<short>(1 + bg * 8 + fg), CursesColour[fg], CursesColour[bg]);
  }
  return true;
}

bool curses_has_terminal() { return started; }

void curses_terminal_drawn_over() {
  if (started) clearok(curscr, TRUE);
}

void NcursesTerminal::stop() {
  if (!started) return;
  endwin();
  started = false;
}

void NcursesTerminal::present(const uint8_t* memory, int cursor_col, int cursor_row, bool cursor_on) {
  if (!started) return;
  for (int row = 0; row < TextRows && row < LINES; ++row) {
    for (int col = 0; col < TextColumns && col < COLS; ++col) {
      // Two bytes a cell: row 1, column 2 starts at (80 + 2) * 2 = 164.
      const uint8_t* cell = memory + (row * TextColumns + col) * 2;
      wchar_t text[2] = {cell_glyph(cell[0]), 0};
      short pair;
      attr_t a = curses_attribute(cell[1], pair);
      cchar_t cc;
      setcchar(&cc, text, a, pair, nullptr);
      mvadd_wch(row, col, &cc);
    }
  }
  curs_set(cursor_on ? 1 : 0);
  // Drawing the cells moves the curses cursor, so its place is set only after the loops.
  if (cursor_on) move(cursor_row, cursor_col);
  refresh();
}

// The frequency is ignored, since a bell has no pitch. A tick is taken as 55 ms (1000 / 18.2), so
// 18 ticks pause for 990 ms, even when curses is not started.
void NcursesTerminal::tone(int, int ticks) {
  const char* sound = std::getenv("LUMAFOIL_SOUND");
  if (sound && std::strcmp(sound, "off") == 0) return;
  if (started) beep();
  napms(ticks * 55);
}

}  // namespace lf
