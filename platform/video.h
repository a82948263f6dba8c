// The display adapter as lfprint's run loop and fatal stop see it: the
// adapter test and the switch between text and graphics mode (BIOS int 10h
// function 0). The graphics presenters (SDL window, PNG files) plug in here.
#pragma once

namespace lf {

// 1 when the adapter of the configured code cannot be used: code 0 (none),
// or no presenter can be had for the graphics screen.
int adapter_missing(int adapter_code);

// Mode 2 (text) or 6 (graphics). Text mode never clears the user's terminal;
// graphics mode is shown by a presenter.
void set_video_mode(int mode);

}  // namespace lf
