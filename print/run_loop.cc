#include "print/run_loop.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "compose/compose_page.h"
#include "compose/composition_mode.h"
#include "compose/composition_state.h"
#include "compose/configuration.h"
#include "compose/dot_commands.h"
#include "compose/fatal_error.h"
#include "compose/file_names.h"
#include "compose/font_table.h"
#include "compose/format_line.h"
#include "compose/format_state.h"
#include "compose/library_reset.h"
#include "compose/page_objects.h"
#include "compose/presenter_keys.h"
#include "compose/printer_table.h"
#include "compose/renderer.h"
#include "compose/run_state.h"
#include "compose/source_reader.h"
#include "platform/console.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/output_file.h"
#include "platform/printer_device.h"
#include "platform/video.h"
#include "print/fatal_messages.h"
#include "print/library_reset.h"
#include "print/options.h"
#include "print/output_channel.h"
#include "print/pdf_output.h"
#include "print/printer_command_settings.h"
#include "print/printer_request.h"
#include "screen/library_reset.h"
#include "screen/screen_show.h"

namespace lf {

namespace {

// A last page of 999 (the default) is the end of the presentation, however
// many pages it has.
constexpr int OpenEnd = 999;

bool within_last_page(int page) { return print_options.last_page == OpenEnd || page <= print_options.last_page; }

// The missing-font prompt outside screen mode: any continue key tries again;
// Esc, or input that has ended (which would only repeat), ends the run.
bool ask_for_font_file(const std::string& file_name) {
  if (print_options.screen) return false;
  console_write(font_not_found_prompt(file_name, ContinueKeyName));
  for (;;) {
    int key = read_key();
    if (key == KeyEnd || key == KeyEsc) fatal_error(StopWithTerminationLine);
    if (is_continue_key(key)) return true;
  }
}

void print_banner() {
  console_print("\r\n\nLumafoil %s\r\n", VersionText);
  console_print("Press the %s key to end.\r\n\n", "Esc");
  console_write("Configuration information:\r\n");
  console_print("%s\r\n", format_state.printer_entry ? format_state.printer_entry->name : "");
  console_print("Horizontal page size = %d, Vertical page size = %d\r\n", format_state.paper_width,
                format_state.paper_length);
}

// Checks a command-line name against its default extension and puts the
// configured file drive in front; stops with `bad_name` when it is not a
// DOS name.
std::string settle_file_name(const char* given, const char* extension, int bad_name) {
  std::string name;
  if (check_file_name(given, name, extension, "", KeepExtension) != 0) fatal_error(bad_name, given);
  add_default_drive(name, format_state.file_drive);
  return name;
}

void start_up(int argc, const char* const* argv) {
  composition_mode = CompositionPrint;
  run_state.printer = {printer_request, put_byte};
  font_prompt_hook = ask_for_font_file;
  before_key_wait = flush_output;

  parse_command_line(argc, argv);
  if (int result = read_configuration()) fatal_error(result, "lfconf.dat");
  if (print_options.parse_error == 1) fatal_error(142);
  if (print_options.parse_error == 2) fatal_error(143);
  // A negative count would never reach 0: the copy loop would run on for
  // 65535 passes.
  if (print_options.copies < 0) fatal_error(142);
  // Each copy's serial number is one higher, and the last copy's must still
  // be one (32767 at most): it would wrap round to 0 instead, as if a
  // serial number past the largest had been asked for.
  if (!print_options.screen && print_options.serial_number + print_options.copies - 1 > INT16_MAX) fatal_error(142);
  if (print_options.screen && adapter_missing(format_state.display_adapter)) fatal_error(140);
  if (print_options.screen) install_screen_services(format_state.display_adapter);
  set_video_mode(2);
  check_escape();
  if (print_options.screen) print_options.list = 0;
  const bool pdf_printer = format_state.printer_entry && format_state.printer_entry->driver_type == PdfPrinterModel;
  // A listing goes into an output file only as a PDF: on the PDF page
  // printer, or named .pdf. Any other output is ignored, as ever.
  const bool listing_file = print_options.list && print_options.output && print_options.print_image_name[0] &&
                            (pdf_printer || is_pdf_name(print_options.print_image_name));
  if (print_options.screen || (print_options.list && !listing_file)) print_options.output = print_options.d1 = 0;
  run_state.show_mode = print_options.screen && !print_options.preview;
  if (!print_options.screen) print_banner();

  run_state.presentation_name = settle_file_name(print_options.presentation_name, ".pre", 107);
  run_state.presentation_file = dos_open(run_state.presentation_name, FileMode::read_text);
  if (!run_state.presentation_file) fatal_error(108, run_state.presentation_name);
  run_state.current_input = run_state.presentation_file.get();

  if (print_options.output && print_options.print_image_name[0]) {
    // The PDF page printer's output file is a PDF: NAME.pdf when the name
    // has no extension.
    run_state.print_image_name = settle_file_name(print_options.print_image_name, pdf_printer ? ".pdf" : ".pif", 139);
    // Creating the print image over the presentation would destroy the very
    // file being printed.
    if (dos_name_is_open_file(run_state.print_image_name, *run_state.presentation_file))
      fatal_error(109, run_state.print_image_name,
                  host_path(run_state.print_image_name) + ": it is the presentation being read");
    auto file = std::make_unique<OutputFile>();
    std::string path = host_path(run_state.print_image_name);
    // A name above its drive's folder has no host path: the reason names it as given.
    if (int e = file->open(path))
      fatal_error(109, run_state.print_image_name,
                  describe_output_error(path.empty() ? run_state.print_image_name : path, e));
    run_state.print_image_file = std::move(file);
    console_print("Writing %s file %s.\r\n",
                  pdf_printer || is_pdf_name(run_state.print_image_name) ? "PDF" : "print image",
                  run_state.print_image_name.c_str());
  }
  // A PDF is written for the PDF page printer and for an output file named
  // .pdf, whatever the model: its sheets drawn whole, in place of the bands.
  const bool printing = !print_options.screen && !print_options.list && !verify_mode();
  if (printing && (pdf_printer || (print_options.output && is_pdf_name(run_state.print_image_name))))
    start_pdf_output(bare_file_name(run_state.presentation_name),
                     pdf_printer || (format_state.printer_entry && colour_model(*format_state.printer_entry)),
                     print_options.builds != 0);
  // The listing of the PDF page printer, or into a file named .pdf, is a
  // PDF of its lines.
  if (print_options.list && (pdf_printer || print_options.output))
    start_pdf_listing(bare_file_name(run_state.presentation_name));
  // Builds are pages of a PDF: without one (or in a listing) the waits stay
  // out of the page, as when printing ever did.
  if (!pdf_output_active() || print_options.list) print_options.builds = 0;
  if (verify_mode())
    console_print("Screen horizontal size = %d, Vertical size = %d\r\n", format_state.screen_width,
                  format_state.screen_height);

  if (!heap_init_from_environment()) fatal_error(110);
  if (!take_object_buffer()) fatal_error(111);
  run_state.band_buffer = static_cast<uint8_t*>(heap_take(BandBufferSize));
  if (!run_state.band_buffer) fatal_error(112);
  std::memset(run_state.band_buffer, 0, BandBufferSize);

  if (!print_options.screen && !print_options.list) {
    if (!print_options.output) tell_printer_command();
    printer_request(PrinterStart);
    run_state.printer_open = 1;
    flush_output();
  } else if (print_options.list && pdf_output_active() && !print_options.output) {
    tell_printer_command();
  }
}

void announce_copy() {
  console_print("%s file %s from page %d", verify_mode() ? "Verifying" : "Printing",
                run_state.presentation_name.c_str(), print_options.first_page);
  if (print_options.last_page == OpenEnd)
    console_write(" to last page.\r\n");
  else
    console_print(" to page %d.\r\n", print_options.last_page);
}

// The records a pass of a show begins with, kept so that a pass begun again
// for a page chosen by key composes every page as it was when first reached.
struct PassStart {
  FormatState format;
  CompositionState composition;
  LineState line;
  RenderState render;
  int16_t repeat;  // the show's scroll offset and exit are set anew at every pass's start

  static PassStart take() { return {format_state, composition_state, line_state, render_state, run_state.show_repeat}; }
  void put_back() const {
    format_state = format;
    composition_state = composition;
    line_state = line;
    render_state = render;
    run_state.show_repeat = repeat;
  }
};

// A page chosen by key within the pages the run shows.
int32_t chosen_page(int32_t page) {
  if (page < print_options.first_page) return print_options.first_page;
  if (print_options.last_page != OpenEnd && page > print_options.last_page) return print_options.last_page;
  return page;
}

void rewind_presentation() {
  if (run_state.include_file) close_include_file();
  run_state.presentation_file->seek(0);
}

void copy_loop() {
  // A page chosen by a presenter key (0: none): the pass begins again, and
  // the pages before the chosen one are composed and drawn but not shown.
  int32_t chosen = 0;
  PassStart pass_start;
  for (;;) {
    if (chosen == 0)
      pass_start = PassStart::take();
    else
      pass_start.put_back();
    run_state.show_waits = 0;
    format_state.scroll_clear = 'c';
    format_state.scroll_step = 5;
    format_state.scroll_style = 's';
    run_state.show_exit = 0;
    render_state.carried_rows = 0;
    if (print_options.copies == 0) return;
    if (print_options.page_beyond_range || print_options.first_page < 1 || !within_last_page(print_options.first_page))
      fatal_error(113);
    if (!print_options.screen) announce_copy();
    if (print_options.screen) set_video_mode(6);
    if (run_state.show_mode) run_state.show_scroll_offset = 0;
    reset_page_state();
    run_state.font_command_line = std::string(".fo ") + format_state.default_font;

    run_state.end_of_input = run_state.pending_line = 0;
    read_source_line();
    if (run_state.end_of_input) return;  // nothing at all to print: the run ends
    // The first .pa line sets the page size before the paper is fixed; it
    // stays pending and begins page 1 as usual, where a diagnostic about it
    // is listed and counted, so here it is only interpreted.
    if (is_page_line()) interpret_line(line_buffer);
    format_state.paper_width = std::min(format_state.page_width, format_state.max_page_width);
    format_state.page_width = format_state.paper_width;
    format_state.paper_length = format_state.page_length;

    run_state.page_number = 1;
    while (!run_state.end_of_input && run_state.page_number < print_options.first_page) {
      run_state.pending_line = 0;
      skip_page();
      ++run_state.page_number;
    }
    try {
      while (!run_state.end_of_input && within_last_page(run_state.page_number)) {
        run_state.show_skipping = chosen > run_state.page_number;
        int32_t waits = run_state.show_waits;
        compose_page();
        end_page_output();
        if (print_options.single && !print_options.screen) {
          console_print("Type %s to continue. ", ContinueKeyName);
          wait_for_key(-1);
          console_write("\r\n");
        }
        // A chosen page that has no wait of its own waits at its end, as
        // does every page once a whole pass met no wait (a deck made for
        // paper, shown on the screen).
        if (run_state.show_mode &&
            (run_state.show_pauses || (chosen == run_state.page_number && run_state.show_waits == waits)))
          wait_for_key(-1);
        if (chosen == run_state.page_number) chosen = 0;
        ++run_state.page_number;
        if (run_state.show_mode && format_state.scroll_clear == 'c') {
          run_state.show_repeat = 1;
          run_state.show_scroll_offset = 0;
        }
      }
    } catch (const ShowJump& jump) {
      run_state.show_skipping = 0;
      chosen = chosen_page(jump.page);
      rewind_presentation();
      continue;
    }
    run_state.show_skipping = 0;
    // The end came before the chosen page (End, or a number past the last
    // page): the last page is the one to show.
    if (chosen != 0) {
      int32_t last = run_state.page_number - 1;
      chosen = last >= print_options.first_page ? last : 0;
      if (chosen != 0) {
        rewind_presentation();
        continue;
      }
    }
    if (run_state.show_mode && run_state.show_waits == 0) run_state.show_pauses = 1;
    if (print_options.list) end_listed_copy();
    if (run_state.show_mode) {
      // Keys that have run out (piped input, no window) can never end the
      // show with Esc, so it ends after this pass instead of repeating forever.
      if (run_state.show_exit || key_stream_ended()) return;
    } else if (--print_options.copies == 0) {
      return;
    }
    rewind_presentation();
    ++print_options.serial_number;
  }
}

void shut_down() {
  if (print_options.screen) {
    set_video_mode(6);
    set_video_mode(2);
  }
  if (run_state.presentation_file) run_state.presentation_file->close();
  run_state.presentation_file.reset();
  run_state.current_input = nullptr;
  printer_request(PrinterFinish);
  run_state.printer_open = 0;
  flush_output();
  if (run_state.print_image_file && pdf_output_had_no_page()) {
    // A file of no bytes is no PDF: without a page none is made, and a file
    // of that name stays as it was.
    run_state.print_image_file->abandon();
    run_state.print_image_file.reset();
    console_print("No page printed: %s not written.\r\n", run_state.print_image_name.c_str());
  }
  if (run_state.print_image_file) {
    // The finished print image takes the name only now, when every byte of
    // it is on the disk.
    std::string path = run_state.print_image_file->path();
    int e = run_state.print_image_file->commit();
    run_state.print_image_file.reset();
    if (e != 0) fatal_error(115, run_state.print_image_name, describe_output_error(path, e));
  }
  if (!printer_device().close()) fatal_error(115, printer_device().name());
  console().flush();
}

// The run's buffers go back to the heap budget when the run is over, so a
// later run in the same process (the tests) starts from a full budget.
void give_back_buffers() {
  give_object_buffer();
  heap_give(run_state.band_buffer);
  run_state.band_buffer = nullptr;
}

}  // namespace

int run_print(int argc, const char* const* argv) {
  reset_compose_state();
  reset_screen_state();
  reset_print_state();
  int status = 0;
  try {
    start_up(argc, argv);
    copy_loop();
    shut_down();
  } catch (const FatalStop& stop) {
    status = stop_run(stop);
  }
  give_back_buffers();
  reset_pdf_output();
  forget_every_cache();
  before_key_wait = nullptr;
  // Standard output that did not take the run's lines (the progress, a
  // verify run's diagnostics) is a failed run, said where it can be seen.
  console().flush();
  if (int e = console().error(); e != 0 && status == 0) {
    std::fprintf(stderr, "lfprint: cannot write standard output: %s\n", std::strerror(e));
    status = 2;
  }
  return status;
}

}  // namespace lf
