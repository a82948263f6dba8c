// The run-wide state of lfprint that the composition library reads: the
// command-line options, the open files and reading position, the page being
// composed, the screen-show flags, and the program's printer entry points.
// The editor fills the fields it needs for its previews.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/output_file.h"

namespace lf {

constexpr int MaxFileNameText = 39;  // characters kept of a name on the command line

// What the command line asked for. Flags are 0 or 1.
struct PrintOptions {
  int16_t list = 0;
  int16_t page = 0;
  int16_t first_page = 1, last_page = 999;  // 999: up to the last page
  int16_t output = 0;
  char print_image_name[MaxFileNameText + 1] = {};  // empty: verify mode
  int16_t serial = 0;
  int16_t serial_number = 0;
  int16_t copies_flag = 0;
  int16_t copies = 1;
  int16_t single = 0;
  int16_t d1 = 0, d2 = 0;  // accepted; nothing reads them
  int16_t screen = 0;
  int16_t preview = 0;
  int16_t lock = 0;
  int16_t builds = 0;  // a PDF output ends a page at each wait too
  char presentation_name[MaxFileNameText + 1] = {};
  int16_t parse_error = 0;        // 0 none, 1 no pattern matched, 2 a flag given twice
  int16_t page_beyond_range = 0;  // a page option's number did not fit its 16 bits: no range holds it
};

// Operation codes of printer_request (0 and 1 are not used).
enum PrinterOp : int {
  PrinterStart = 2,     // no arguments
  PrinterBand = 3,      // pointer: the band buffer; value[0]: last column; value[1]: its rows (0: all pins)
  PrinterFinish = 4,    // no arguments
  PrinterPinBit = 5,    // value[0]: pin row (0 = top); result: its bit number
  PrinterAdvance = 6,   // value[0]: dot rows
  PrinterPlot = 7,      // pointer: band byte; value[0..2]: mask, mode, hue
  PrinterFill = 8,      // value[0..4]: hue, first column (or -1), end column, first and last pin row
  PrinterPlotRuns = 9,  // pointer: the band buffer; runs: value[2] runs; value[0..1]: mode, hue
  // result: 1 when the driver plots runs of dots in modes 0, 3 and 4 as the
  // plain bit operations of plot_plane_run on the first plane, which the
  // renderer then does itself; 0 otherwise (the colour families).
  PrinterPlaneRuns = 10,
};

// One run of dots of PrinterPlotRuns: `columns` columns from band column
// `first`, every `step`th (1 or 2) drawn, in the pin rows of `mask` (the
// bits of a band byte). No initialisers: the renderer keeps an array of them
// for every text line it draws and fills only what it sends.
struct PlotRunSpan {
  int16_t first, columns, step, mask;
};

// Arguments of a printer operation; which fields count depends on the code.
struct PrinterArgs {
  uint8_t* pointer = nullptr;         // band (band), band byte (plot)
  int16_t value[5] = {};              // numbers in the order the operation lists them
  const PlotRunSpan* runs = nullptr;  // the runs of PrinterPlotRuns
};

// The program's printer side. lfprint installs its driver interface and
// output channel; the editor leaves both null, so its printer operations do
// nothing and return 0.
struct PrinterPort {
  int (*request)(int op, const PrinterArgs& args) = nullptr;
  void (*put_byte)(uint8_t byte) = nullptr;
  // A printer that takes whole pages (a PDF document) draws the laid-out
  // page itself, in place of the band renderer.
  void (*draw_page)() = nullptr;
  // A printer that takes a listing whole (a PDF document) sets its lines
  // itself, in place of their plain bytes: each source line as read, and
  // the form feed that ends each copy.
  void (*list_line)(const char* line) = nullptr;
  void (*list_form_feed)() = nullptr;
};

// The open page of the editor as the source of its compositions: lines are
// read from `read` up to `end` instead of from a file.
struct TextSource {
  const char* read = nullptr;
  const char* end = nullptr;
};

struct RunState {
  std::unique_ptr<DosFile> presentation_file;
  std::string presentation_name;  // as opened, for the progress line
  std::unique_ptr<DosFile> include_file;
  DosFile* current_input = nullptr;  // the presentation or the include file
  TextSource text_source;            // set by the editor: its open page
  int16_t include_flag = 0;          // 1 while reading an included file; -1 disabled
  // Committed at the run's end; a stopped run abandons it, so a failed run
  // leaves neither half a print image nor a replaced file.
  std::unique_ptr<OutputFile> print_image_file;
  std::string print_image_name;  // as opened, for messages
  int16_t write_failed = 0;      // a print image write failed: no more bytes go there
  int16_t printer_failed = 0;    // the printer device refused a byte: no more go there
  int16_t printer_open = 0;      // printer_request start has been sent
  int16_t end_of_input = 0;
  int16_t pending_line = 0;   // the line buffer holds a line not yet consumed
  int32_t page_number = 0;    // 1-based, skipped pages included; a deck may pass 32767
  int32_t input_line = 0;     // line within the current page, shown in messages; a page may pass 32767
  int16_t show_mode = 0;      // ShowMode: screen flag set, preview flag not
  int16_t position_mode = 0;  // the editor's exact position: compose, do not draw
  int16_t show_exit = 0;      // .ex ended the show
  int16_t show_repeat = 0;    // clear the screen before the next shown page
  int16_t show_scroll_offset = 0;
  int16_t show_skipping = 0;       // composing the pages before one chosen by key: nothing shown, no waits
  int32_t show_waits = 0;          // waits a screen show met (its pages count them)
  int16_t show_pauses = 0;         // a whole pass met no wait: every page waits at its end
  std::string font_command_line;   // ".fo " and the configured default font
  uint8_t* band_buffer = nullptr;  // BandBufferSize bytes, taken once
  PrinterPort printer;
};

// Four planes of 2176 columns: the widest model's line (models 5 and 15).
constexpr int BandBufferSize = 8704;

extern PrintOptions print_options;
extern RunState run_state;

// Verify mode: the output option without a print image file name.
inline bool verify_mode() { return print_options.output && print_options.print_image_name[0] == '\0'; }

// Printer operations and listing bytes through the installed port.
int send_printer_request(int op, const PrinterArgs& args = {});
void send_output_byte(uint8_t byte);

// The name of the continue key: a drawn Enter-key arrow, 0x11 0xC4 0xD9.
constexpr const char* ContinueKeyName = "\x11\xC4\xD9";
constexpr int KeyEsc = 27, KeyEnter = 13, KeySpace = 32, KeyPgDn = 204;

// Takes every waiting key unless the lock option is set; Esc among them ends
// the run (quietly in screen mode, else with the termination line).
void check_escape();
// limit < 0: waits for a continue key. Otherwise waits up to `limit` seconds
// (at most 3200) for Space, Enter or PgDn; Esc ends the run quietly unless
// the lock option is set, when it only ends the wait.
void wait_for_key(int16_t limit);
// 1 for Space, Enter and PgDn, 0 for other keys; Esc ends the run.
int is_continue_key(int key);

}  // namespace lf
