#include "print/fatal_messages.h"

#include "compose/renderer.h"
#include "compose/run_state.h"
#include "platform/console.h"
#include "platform/printer_device.h"
#include "platform/video.h"

namespace lf {

const char* const FatalMessage[FatalMessageCount] = {
    "Internal error.",                                        // 100
    "Internal error.",                                        // 101
    "Cannot read configuration file.  File",                  // 102
    "Cannot read configuration file.  File",                  // 103
    "Internal error.",                                        // 104
    "Invalid configuration file.  File",                      // 105
    "Presentation file name required.",                       // 106
    "Invalid presentation file name.  File",                  // 107
    "Cannot read file.  File",                                // 108
    "Cannot create file.  File",                              // 109
    "Internal error.",                                        // 110
    "Not enough memory.",                                     // 111
    "Not enough memory.",                                     // 112
    "Invalid page range.",                                    // 113
    "Invalid configuration file.  File",                      // 114
    "Cannot create file.  File",                              // 115
    "Presentation page too long.",                            // 116
    "Internal error.",                                        // 117
    "Too many fonts in use.",                                 // 118
    "Nested include files not allowed.  File",                // 119
    "Cannot read file.  File",                                // 120
    "Cannot read file.  File",                                // 121
    "Boxes nested too deep.",                                 // 122
    "Internal error.",                                        // 123
    "Presentation page too long.",                            // 124
    "Internal error.",                                        // 125
    "Not enough memory.  File",                               // 126
    "File not found.  File",                                  // 127
    "Cannot read file.  File",                                // 128
    "Cannot read file.  File",                                // 129
    "Cannot read file.  File",                                // 130
    "Internal error.  File",                                  // 131
    "Not enough memory.  File",                               // 132
    ".",                                                      // 133
    ".",                                                      // 134
    "Page too long for preview; use Review on Screen.",       // 135
    "Internal error.",                                        // 136
    "Internal error.",                                        // 137
    "Invalid configuration file.  File",                      // 138
    "Cannot create file.  File",                              // 139
    "Color/Graphics Adapter not installed.",                  // 140
    "Too many auto-columns.",                                 // 141
    "Invalid request for page range or number of copies.",    // 142
    "Invalid request for page range or number of copies.",    // 143
};

const char* fatal_message_text(int number) {
  if (number < FirstFatalMessage || number >= FirstFatalMessage + FatalMessageCount)
    number = FirstFatalMessage;
  return FatalMessage[number - FirstFatalMessage];
}

int stop_run(const FatalStop& stop) {
  RunState& rs = run_state;
  // A stop raised while stopping (a printer that fails again while it is
  // being finished) must not start a second stop.
  try {
    if (print_options.screen) {
      set_video_mode(6);
      set_video_mode(2);
    }
  } catch (const FatalStop&) {
  }
  if (rs.include_file) rs.include_file->close();
  rs.include_file.reset();
  if (rs.presentation_file) rs.presentation_file->close();
  rs.presentation_file.reset();
  rs.current_input = nullptr;
  if (rs.printer_open) {
    rs.printer_open = 0;
    try {
      // The paper goes to the top of the next sheet before the printer is
      // finished.
      end_printed_page();
      send_printer_request(PrinterFinish);
    } catch (const FatalStop&) {
    }
  }
  if (rs.print_image_file) rs.print_image_file->close();
  rs.print_image_file.reset();
  printer_device().close();

  if (stop.message == StopQuietly) {
    console().flush();
    return 0;
  }
  console_print("\n\n\n\rLumafoil print program terminated at input line %d, output page %d\r\n",
                rs.input_line, rs.page_number);
  if (stop.message != StopWithTerminationLine) {
    console_print("Error %d: ", stop.message);
    console_write(fatal_message_text(stop.message), ErrorAttribute);
    if (!stop.name.empty()) {
      console_write(" ", ErrorAttribute);
      console_write(stop.name, ErrorAttribute);
      console_write("\r\n");
    }
  }
  console_write("\r\n");
  console().flush();
  return 2;
}

}  // namespace lf
