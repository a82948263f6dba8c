// The output channel every printer driver sends its bytes through: to the
// DOS standard printer, to the print image file, or nowhere (verify mode and
// after a failed write). Also the two small helpers the drivers share.
//
// Bytes are gathered in a buffer and sent in blocks: when it is full, at the
// end of each page for the printer, before every key wait and at the end of
// the run. A destination that refuses a block part way has the bytes before
// the refusal and none after; the stop comes at the flush that saw it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "compose/band_bytes.h"
#include "compose/run_state.h"

namespace lf {

// The only way a byte leaves towards a printer. Without the output option it
// goes to the printer device (message 115 with the printer's name when that
// fails); with a print image file open it is appended (message 115 with the
// file's name when that fails, and nothing more is written there); otherwise
// it is dropped.
void put_byte(uint8_t byte);
// put_byte for each of `count` bytes, in order.
void put_bytes(const uint8_t* bytes, std::size_t count);
// Escape (27) and then `byte`.
void put_escape(uint8_t byte);
// Every byte up to the terminating NUL.
void put_text(const char* text);
// Carriage return and line feed.
void put_crlf();

// Sends what the buffer holds to its destination and flushes that to the
// host (a print image file to the file system, the printer device to its
// device or pipe). Stops with 115 as put_byte does when the destination
// refuses; bytes that were dropped stay dropped.
void flush_output();
// The end of a page: the printer gets the page's bytes at once, so that it
// prints while the next page is composed and a printer that fails stops the
// run at the page it failed on. A print image file takes them when the
// buffer is full (every write to a file costs the file system an update,
// and nothing waits for the file's pages), before a wait and at the end.
void end_page_output();
// Forgets what the buffer holds without sending it: a stopped run's bytes
// that could no longer go anywhere, and a fresh start for the next run.
void discard_output();

// Band byte drawing of the monochrome drivers: mode 0 clears the mask bits,
// 1..3 set them, 4 inverts them, others change nothing (low 8 mask bits).
void plot_mono(uint8_t* byte, int16_t mask, int16_t mode);
// plot_mono on every `step`th byte (1 or 2) of the `columns` bytes from
// `first`: a run of dots in one call, eight bytes at a time.
void plot_mono_run(uint8_t* first, int columns, int step, int16_t mask, int16_t mode);
// plot_mono_run for each of `count` runs into the band buffer `band` (of
// BandBufferSize bytes, the runs in its first plane), all in `mode`: the body
// of a plot-runs request. A short run may read and write back the bytes up
// to eight after its first, unchanged.
void plot_mono_runs(uint8_t* band, const PlotRunSpan* runs, int count, int16_t mode);

// The value's low 15 bits as decimal digits into `buffer`: with width >= 1
// exactly `width` digits with leading zeros (higher digits dropped), else
// the plain form. `buffer` needs room for 6 characters or width + 1.
void format_digits(char* buffer, int16_t value, int16_t width);

}  // namespace lf
