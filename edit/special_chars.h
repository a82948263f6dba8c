// Ctrl-A: accented characters chosen by their base letter and a number.
#pragma once
#include <cstdint>

namespace lf {

struct SpecialChar {
  char base;
  uint8_t forms[5];  // code page 437 numbers, 0 after the last
};
extern const SpecialChar SpecialCharTable[10];

// Asks for a base letter and a form in the menu area. EdTypeChar with
// last_key set to the chosen character, or EdNone.
int select_special_char();

}  // namespace lf
