// The screen as the renderer's output for a screen show or a preview: fills
// the renderer's ScreenPort with the graphics display's services.
#pragma once

namespace lf {

// Drives the adapter of `adapter_code` (1 or 2) and installs the screen
// side of the renderer: runs through draw_screen_run, scrolling with one
// presented frame per step, .reverse, the mode switch, the preview frame
// and scale, and the preview's warning tone.
void install_screen_services(int adapter_code);

// Takes the screen side out of the renderer again.
void remove_screen_services();

}  // namespace lf
