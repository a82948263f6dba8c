// DOS buffered console input (function 0Ah): a line typed at the keyboard,
// echoed as it is typed, ended by Enter.
#pragma once
#include <string>

namespace lf {

// Reads up to `max_chars` characters; Backspace takes the last one back,
// further characters beyond the limit are refused with a bell. Enter (or the
// end of the key stream) ends the line, which is returned without the Enter.
std::string read_console_line(int max_chars);

}  // namespace lf
