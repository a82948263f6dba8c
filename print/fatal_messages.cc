#include "print/fatal_messages.h"

#include <cstdio>

#include "compose/renderer.h"
#include "compose/run_state.h"
#include "platform/console.h"
#include "platform/printer_device.h"
#include "platform/video.h"
#include "print/output_channel.h"
#include "print/stop_hints.h"

namespace lf {

int stop_run(const FatalStop& stop) {
  // A stop raised while stopping (a printer that fails again while it is
  // being finished) must not start a second stop.
  // Text mode is taken even when showing the graphics screen once more
  // stops again (a display output that failed).
  if (print_options.screen) {
    try {
      set_video_mode(6);
    } catch (const FatalStop&) {
    }
    set_video_mode(2);
  }
  if (run_state.include_file) run_state.include_file->close();
  run_state.include_file.reset();
  if (run_state.presentation_file) run_state.presentation_file->close();
  run_state.presentation_file.reset();
  run_state.current_input = nullptr;
  if (run_state.printer_open) {
    run_state.printer_open = 0;
    try {
      // The paper goes to the top of the next sheet before the printer is
      // finished.
      end_printed_page();
      send_printer_request(PrinterFinish);
    } catch (const FatalStop&) {
    }
  }
  // What the stop sent goes out too; after a refusal it has nowhere to go.
  try {
    flush_output();
  } catch (const FatalStop&) {
  }
  discard_output();
  // A stopped run's print image is not put in place: an old file at the
  // name stays as it was.
  if (run_state.print_image_file) run_state.print_image_file->abandon();
  run_state.print_image_file.reset();
  printer_device().abandon();

  if (stop.message == StopQuietly) {
    console().flush();
    return 0;
  }
  console_print("\n\n\n\rLumafoil print program terminated at input line %d, output page %d\r\n", run_state.input_line,
                run_state.page_number);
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
  if (!stop.reason.empty()) std::fprintf(stderr, "lfprint: %s\n", stop.reason.c_str());
  // After the message, on standard error: what to do next, where there is
  // an obvious next step.
  std::string hint = stop_hint(stop);
  if (!hint.empty()) std::fprintf(stderr, "%s\n", hint.c_str());
  return 2;
}

}  // namespace lf
