/*
 * Raises numbered stops as exceptions and, separately, turns a number into its text. Both
 * fatal_error forms throw a FatalStop that carries the number and strings without looking the text
 * up; a handler can pass the number to fatal_message_text. display_output_stop takes the same way
 * after building a reason from the file name and error code. Nothing here prints, exits or keeps
 * state between calls.
 */
#include "compose/fatal_error.h"

#include "platform/output_file.h"

namespace lf {

// Position alone ties a text to its number, the numbers at the right being only comments, so
// inserting or dropping a line in the middle shifts every later message. A new text goes at the
// end with FatalMessageCount raised to match: too many initializers fail to compile, but too few
// leave null pointers at the end.
const char* const FatalMessage[FatalMessageCount] = {
    "Internal error.",                                      // 100
    "Internal error.",                                      // 101
    "Cannot read configuration file.  File",                // 102
    "Cannot read configuration file.  File",                // 103
    "Internal error.",                                      // 104
    "Invalid configuration file.  File",                    // 105
    "Presentation file name required.",                     // 106
    "Invalid presentation file name.  File",                // 107
    "Cannot read file.  File",                              // 108
    "Cannot create file.  File",                            // 109
    "Internal error.",                                      // 110
    "Not enough memory.",                                   // 111
    "Not enough memory.",                                   // 112
    "Invalid page range.",                                  // 113
    "Invalid configuration file.  File",                    // 114
    "Cannot create file.  File",                            // 115
    "Presentation page too long.",                          // 116
    "Internal error.",                                      // 117
    "Too many fonts in use.",                               // 118
    "Nested include files not allowed.  File",              // 119
    "Cannot read file.  File",                              // 120
    "Cannot read file.  File",                              // 121
    "Boxes nested too deep.",                               // 122
    "Internal error.",                                      // 123
    "Presentation page too long.",                          // 124
    "Internal error.",                                      // 125
    "Not enough memory.  File",                             // 126
    "File not found.  File",                                // 127
    "Cannot read file.  File",                              // 128
    "Cannot read file.  File",                              // 129
    "Cannot read file.  File",                              // 130
    "Internal error.  File",                                // 131
    "Not enough memory.  File",                             // 132
    ".",                                                    // 133
    ".",                                                    // 134
    "Page too long for preview; use Review on Screen.",     // 135
    "Internal error.",                                      // 136
    "Internal error.",                                      // 137
    "Invalid configuration file.  File",                    // 138
    "Cannot create file.  File",                            // 139
    "Color/Graphics Adapter not installed.",                // 140
    "Too many auto-columns.",                               // 141
    "Invalid request for page range or number of copies.",  // 142
    "Invalid request for page range or number of copies.",  // 143
    "Cannot write the display output.  File",               // 144
};

constexpr int MsgCannotWriteDisplay = 144;

const char* fatal_message_text(int number) {
  // The fallback comes before the subtraction and also catches the reserved -1 and -2, so the
  // index stays within 0..44: 144 gives 44, while 145 gives 0.
  if (number < FirstFatalMessage || number >= FirstFatalMessage + FatalMessageCount) number = FirstFatalMessage;
  return FatalMessage[number - FirstFatalMessage];
}

// The reason keeps its default, an empty string. The throw unwinds the stack, so callers' locals
// are destroyed on the way to the handler.
void fatal_error(int message, const std::string& name) { throw FatalStop{message, name}; }

void fatal_error(int message, const std::string& name, const std::string& reason) {
  throw FatalStop{message, name, reason};
}

// Its [[noreturn]] promise holds because fatal_error throws on every path.
void display_output_stop(const std::string& name, int error) {
  fatal_error(MsgCannotWriteDisplay, name, describe_output_error(name, error));
}

}  // namespace lf
