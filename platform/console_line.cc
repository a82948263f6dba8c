/*
 * Collects a line from read_key, echoing each character it accepts.
 */
#include "platform/console_line.h"

#include "platform/console.h"
#include "platform/keyboard.h"

namespace lf {

std::string read_console_line(int max_chars) {
  std::string line;
  for (;;) {
    int key = read_key();
    if (key == KeyEnd || key == '\r' || key == '\n') break;
    if (key == 8) {
      if (!line.empty()) {
        line.pop_back();
        // Backspace alone only moves the cursor, so a space blanks the cell and a second backspace
        // returns to it.
        console_write("\b \b");
      }
      continue;
    }
    if (key < 32 || key > 255) continue;  // function keys and controls do not type
    // A limit of 0 refuses every character.
    if (static_cast<int>(line.size()) >= max_chars) {
      console_write("\a");
      continue;
    }
    line += static_cast<char>(key);
    console_write(std::string_view(&line.back(), 1));
  }
  return line;
}

}  // namespace lf
