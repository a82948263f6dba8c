#include "print/run_loop.h"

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

constexpr uint8_t FormFeed = 12;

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

// The presentation's name without its folder and extension: the title of a
// PDF made of it.
std::string presentation_title(const std::string& name) {
  std::size_t start = name.find_last_of("/\\:");
  std::string base = start == std::string::npos ? name : name.substr(start + 1);
  std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base;
}

// Whether the configured model prints hues (the colour families).
bool prints_hues() {
  const PrinterModel* model = format_state.printer_entry;
  if (!model) return false;
  DriverFamily family = driver_family(model->driver_type);
  return family == DriverFamily::Jetprinter || family == DriverFamily::EpsonColour || family == DriverFamily::IbmColour;
}

void print_banner() {
  const FormatState& fs = format_state;
  console_print("\r\n\nLumafoil %s\r\n", VersionText);
  console_print("Press the %s key to end.\r\n\n", "Esc");
  console_write("Configuration information:\r\n");
  console_print("%s\r\n", fs.printer_entry ? fs.printer_entry->name : "");
  console_print("Horizontal page size = %d, Vertical page size = %d\r\n", fs.paper_width, fs.paper_length);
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
  FormatState& fs = format_state;
  RunState& rs = run_state;
  PrintOptions& po = print_options;
  composition_mode = CompositionPrint;
  rs.printer = {printer_request, put_byte};
  font_prompt_hook = ask_for_font_file;
  before_key_wait = flush_output;

  parse_command_line(argc, argv);
  if (int result = read_configuration()) fatal_error(result, "lfconf.dat");
  if (po.parse_error == 1) fatal_error(142);
  if (po.parse_error == 2) fatal_error(143);
  // A negative count would never reach 0: the copy loop would run on for
  // 65535 passes.
  if (po.copies < 0) fatal_error(142);
  if (po.screen && adapter_missing(fs.display_adapter)) fatal_error(140);
  if (po.screen) install_screen_services(fs.display_adapter);
  set_video_mode(2);
  check_escape();
  if (po.screen) po.list = 0;
  if (po.screen || po.list) po.output = po.d1 = 0;
  rs.show_mode = po.screen && !po.preview;
  if (!po.screen) print_banner();

  rs.presentation_name = settle_file_name(po.presentation_name, ".pre", 107);
  rs.presentation_file = dos_open(rs.presentation_name, FileMode::read_text);
  if (!rs.presentation_file) fatal_error(108, rs.presentation_name);
  rs.current_input = rs.presentation_file.get();

  const bool pdf_printer = fs.printer_entry && fs.printer_entry->driver_type == PdfPrinterModel;
  if (po.output && po.print_image_name[0]) {
    // The PDF page printer's output file is a PDF: NAME.pdf when the name
    // has no extension.
    rs.print_image_name = settle_file_name(po.print_image_name, pdf_printer ? ".pdf" : ".pif", 139);
    // Creating the print image over the presentation would destroy the very
    // file being printed.
    if (dos_name_is_open_file(rs.print_image_name, *rs.presentation_file)) fatal_error(109, rs.print_image_name);
    auto file = std::make_unique<OutputFile>();
    std::string path = host_path(rs.print_image_name);
    // A name above its drive's folder has no host path: the reason names it as given.
    if (int e = file->open(path))
      fatal_error(109, rs.print_image_name, describe_output_error(path.empty() ? rs.print_image_name : path, e));
    rs.print_image_file = std::move(file);
    console_print("Writing %s file %s.\r\n", is_pdf_name(rs.print_image_name) ? "PDF" : "print image",
                  rs.print_image_name.c_str());
  }
  // A PDF is written for the PDF page printer and for an output file named
  // .pdf, whatever the model: its sheets drawn whole, in place of the bands.
  const bool printing = !po.screen && !po.list && !verify_mode();
  if (printing && (pdf_printer || (po.output && is_pdf_name(rs.print_image_name))))
    start_pdf_output(presentation_title(rs.presentation_name), pdf_printer || prints_hues(), po.builds != 0);
  // Builds are pages of a PDF: without one the waits stay out of the page,
  // as when printing ever did.
  if (!pdf_output_active()) po.builds = 0;
  if (verify_mode())
    console_print("Screen horizontal size = %d, Vertical size = %d\r\n", fs.screen_width, fs.screen_height);

  if (!heap_init_from_environment()) fatal_error(110);
  if (!take_object_buffer()) fatal_error(111);
  rs.band_buffer = static_cast<uint8_t*>(heap_take(BandBufferSize));
  if (!rs.band_buffer) fatal_error(112);
  std::memset(rs.band_buffer, 0, BandBufferSize);

  if (!po.screen && !po.list) {
    if (!po.output) tell_printer_command();
    printer_request(PrinterStart);
    rs.printer_open = 1;
    flush_output();
  }
}

void announce_copy() {
  const PrintOptions& po = print_options;
  console_print("%s file %s from page %d", verify_mode() ? "Verifying" : "Printing",
                run_state.presentation_name.c_str(), po.first_page);
  if (po.last_page == OpenEnd)
    console_write(" to last page.\r\n");
  else
    console_print(" to page %d.\r\n", po.last_page);
}

// The records a pass of a show begins with, kept so that a pass begun again
// for a page chosen by key composes every page as it was when first reached.
struct PassStart {
  FormatState format;
  CompositionState composition;
  LineState line;
  RenderState render;
  int16_t scroll_offset, repeat, exit;

  static PassStart take() {
    const RunState& rs = run_state;
    return {format_state,          composition_state, line_state,  render_state,
            rs.show_scroll_offset, rs.show_repeat,    rs.show_exit};
  }
  void put_back() const {
    format_state = format;
    composition_state = composition;
    line_state = line;
    render_state = render;
    run_state.show_scroll_offset = scroll_offset;
    run_state.show_repeat = repeat;
    run_state.show_exit = exit;
  }
};

// A page chosen by key within the pages the run shows.
int32_t chosen_page(int32_t page) {
  const PrintOptions& po = print_options;
  if (page < po.first_page) return po.first_page;
  if (po.last_page != OpenEnd && page > po.last_page) return po.last_page;
  return page;
}

void rewind_presentation() {
  if (run_state.include_file) close_include_file();
  run_state.presentation_file->seek(0);
}

void copy_loop() {
  FormatState& fs = format_state;
  RunState& rs = run_state;
  PrintOptions& po = print_options;
  // A page chosen by a presenter key (0: none): the pass begins again, and
  // the pages before the chosen one are composed and drawn but not shown.
  int32_t chosen = 0;
  PassStart pass_start;
  for (;;) {
    if (chosen == 0)
      pass_start = PassStart::take();
    else
      pass_start.put_back();
    rs.show_waits = 0;
    fs.scroll_clear = 'c';
    fs.scroll_step = 5;
    fs.scroll_style = 's';
    rs.show_exit = 0;
    render_state.carried_rows = 0;
    if (po.copies == 0) return;
    if (po.page_beyond_range || po.first_page < 1 || !within_last_page(po.first_page)) fatal_error(113);
    if (!po.screen) announce_copy();
    if (po.screen) set_video_mode(6);
    if (rs.show_mode) rs.show_scroll_offset = 0;
    reset_page_state();
    rs.font_command_line = std::string(".fo ") + fs.default_font;

    rs.end_of_input = rs.pending_line = 0;
    read_source_line();
    if (rs.end_of_input) return;  // nothing at all to print: the run ends
    // The first .pa line sets the page size before the paper is fixed; it
    // stays pending and begins page 1 as usual, where a diagnostic about it
    // is listed and counted, so here it is only interpreted.
    if (is_page_line()) interpret_line(line_buffer);
    fs.paper_width = fs.page_width < fs.max_page_width ? fs.page_width : fs.max_page_width;
    fs.page_width = fs.paper_width;
    fs.paper_length = fs.page_length;

    rs.page_number = 1;
    while (!rs.end_of_input && rs.page_number < po.first_page) {
      rs.pending_line = 0;
      skip_page();
      ++rs.page_number;
    }
    try {
      while (!rs.end_of_input && within_last_page(rs.page_number)) {
        rs.show_skipping = chosen > rs.page_number;
        int32_t waits = rs.show_waits;
        compose_page();
        end_page_output();
        if (po.single && !po.screen) {
          console_print("Type %s to continue. ", ContinueKeyName);
          wait_for_key(-1);
          console_write("\r\n");
        }
        // A chosen page that has no wait of its own waits at its end, as
        // does every page once a whole pass met no wait (a deck made for
        // paper, shown on the screen).
        if (rs.show_mode && !rs.show_skipping &&
            (rs.show_pauses || (chosen == rs.page_number && rs.show_waits == waits)))
          wait_for_key(-1);
        if (chosen == rs.page_number) chosen = 0;
        ++rs.page_number;
        if (rs.show_mode && fs.scroll_clear == 'c') {
          rs.show_repeat = 1;
          rs.show_scroll_offset = 0;
        }
      }
    } catch (const ShowJump& jump) {
      rs.show_skipping = 0;
      chosen = chosen_page(jump.page);
      rewind_presentation();
      continue;
    }
    rs.show_skipping = 0;
    // The end came before the chosen page (End, or a number past the last
    // page): the last page is the one to show.
    if (chosen != 0) {
      int32_t last = rs.page_number - 1;
      chosen = last >= po.first_page ? last : 0;
      if (chosen != 0) {
        rewind_presentation();
        continue;
      }
    }
    if (rs.show_mode && rs.show_waits == 0) rs.show_pauses = 1;
    if (po.list) put_byte(FormFeed);
    if (rs.show_mode) {
      // Keys that have run out (piped input, no window) can never end the
      // show with Esc, so it ends after this pass instead of repeating forever.
      if (rs.show_exit || key_stream_ended()) return;
    } else if (--po.copies == 0) {
      return;
    }
    rewind_presentation();
    ++po.serial_number;
  }
}

void shut_down() {
  RunState& rs = run_state;
  if (print_options.screen) {
    set_video_mode(6);
    set_video_mode(2);
  }
  if (rs.presentation_file) rs.presentation_file->close();
  rs.presentation_file.reset();
  rs.current_input = nullptr;
  printer_request(PrinterFinish);
  rs.printer_open = 0;
  flush_output();
  if (rs.print_image_file) {
    // The finished print image takes the name only now, when every byte of
    // it is on the disk.
    std::string path = rs.print_image_file->path();
    int e = rs.print_image_file->commit();
    rs.print_image_file.reset();
    if (e != 0) fatal_error(115, rs.print_image_name, describe_output_error(path, e));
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
