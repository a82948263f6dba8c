// What the terminal presenter asks a terminal before the first frame: the
// primary device attributes (CSI c: a 4 among them means sixel images), the
// largest sixel image (CSI ? 2 ; 1 ; 0 S), the text area in pixels where the
// system's window size has none (CSI 14 t), and whether it takes the kitty
// graphics protocol (a query image, which only such terminals answer). The
// device attributes go last: every terminal answers them, so their answer
// says all the others are in.
#pragma once
#include <string>

#include "platform/terminal_link.h"

namespace lf {

struct TerminalQuestions {
  bool sixel = false;   // the sixel image limit
  bool pixels = false;  // the text area's size in pixels
  bool kitty = false;   // the kitty graphics protocol
};

struct TerminalAnswers {
  bool attributes = false;  // the device attributes came (the terminal answered)
  bool sixel = false;       // they name sixel images
  bool kitty = false;       // the query image was answered
  int limit_width = 0, limit_height = 0;
  int width = 0, height = 0;  // the text area in pixels
};

// How long the terminal has to answer all the questions, in milliseconds.
constexpr int TerminalAnswerMs = 400;

// Sends the questions with the device attributes after them and reads the
// answers; bytes that answer nothing go back to the key stream.
TerminalAnswers ask_terminal(TerminalLink& link, const TerminalQuestions& questions);

}  // namespace lf
