// The per-line object builder for the commands that put something on the
// page besides text: elastic space, boxes, rules, blocks, and the screen
// objects (hue bands, waits, screen operations).
#pragma once
#include <cstdint>

namespace lf {

// The six values of the box the text is in: the innermost open box's, or
// the .define values outside any box (kind 0 there).
struct CurrentLineValues {
  int16_t vertical_line;
  int16_t horizontal_line;
  int16_t space_beside;
  int16_t space_below;
  char kind;  // 'f', 'm', or 0 outside boxes
  int16_t hue;
};

CurrentLineValues current_line_values();

// Appends the object of one command line (type is its DotCommand) at the
// current y and moves the current y down. `line` is the source line shown
// with any diagnostic; type 128 is a text line (format_line.h).
void build_line_object(int type, const char* line);

// Ends every object the builder appends: the object after it becomes the end
// marker and the elastic start follows the current y down.
void finish_line_object(uint8_t type);

// Screen objects: .hue bands, and .wait and .reverse in a screen show.
void build_screen_object(int type);

}  // namespace lf
