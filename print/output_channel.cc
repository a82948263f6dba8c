#include "print/output_channel.h"

#include <algorithm>
#include <cstring>

#include "compose/fatal_error.h"
#include "compose/run_state.h"
#include "platform/printer_device.h"

namespace lf {

namespace {

constexpr int MsgCannotWrite = 115;

// Big enough that a page of the 8-pin models goes out in one write, small
// beside the memory a run may use.
constexpr std::size_t ChannelBufferSize = 64 * 1024;

struct ChannelBuffer {
  uint8_t bytes[ChannelBufferSize];
  std::size_t used = 0;
};
ChannelBuffer channel;

// Stops with 115 for the print image file the host refused, once.
[[noreturn]] void print_image_failed() {
  run_state.write_failed = 1;
  const OutputFile& file = *run_state.print_image_file;
  fatal_error(MsgCannotWrite, run_state.print_image_name, describe_output_error(file.path(), file.error()));
}

// Stops with 115 for the printer that refused a byte or a flush. The mark
// keeps the stop's own output (the finish sequence) from trying it again.
[[noreturn]] void printer_failed() {
  run_state.printer_failed = 1;
  fatal_error(MsgCannotWrite, printer_device().name());
}

// Sends the buffered bytes where put_byte would have sent each of them.
void send_buffered() {
  const std::size_t count = channel.used;
  channel.used = 0;
  if (count == 0) return;
  if (!print_options.output) {
    // Once the printer has refused a byte the run is stopping; what the stop
    // itself sends (the finish sequence) is dropped, not retried.
    if (run_state.printer_failed) return;
    if (printer_device().write(channel.bytes, count) == count) return;
    printer_failed();
  }
  if (run_state.print_image_file && !run_state.write_failed && !run_state.print_image_file->write(channel.bytes, count))
    print_image_failed();
}

}  // namespace

void put_byte(uint8_t byte) {
  // A full buffer waits for the next byte, so the store below has room in either case.
  if (channel.used == ChannelBufferSize) send_buffered();
  channel.bytes[channel.used++] = byte;
}

void put_bytes(const uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    if (channel.used == ChannelBufferSize) send_buffered();
    // At least 1, since a full buffer was just emptied. With 65530 bytes held and 10 to add, 6 are
    // copied, the block is sent and the other 4 start the next one.
    std::size_t n = std::min(count, ChannelBufferSize - channel.used);
    std::memcpy(channel.bytes + channel.used, bytes, n);
    channel.used += n;
    bytes += n;
    count -= n;
  }
}

void flush_output() {
  send_buffered();
  if (!print_options.output) {
    if (!run_state.printer_failed && !printer_device().flush()) printer_failed();
  } else if (run_state.print_image_file && !run_state.write_failed && !run_state.print_image_file->flush()) {
    print_image_failed();
  }
}

void end_page_output() {
  if (!print_options.output) flush_output();
}

void discard_output() { channel.used = 0; }

void put_escape(uint8_t byte) {
  put_byte(27);
  put_byte(byte);
}

void put_text(const char* text) { put_bytes(reinterpret_cast<const uint8_t*>(text), std::strlen(text)); }

void put_crlf() {
  put_byte(13);
  put_byte(10);
}

void plot_mono(uint8_t* byte, int16_t mask, int16_t mode) {
  auto m = static_cast<uint8_t>(mask);
  switch (mode) {
    case 0: *byte = static_cast<uint8_t>(*byte & ~m); break;
    case 1:
    case 2:
    case 3: *byte = static_cast<uint8_t>(*byte | m); break;
    case 4: *byte = static_cast<uint8_t>(*byte ^ m); break;
    default: break;
  }
}

void plot_mono_run(uint8_t* first, int columns, int step, int16_t mask, int16_t mode) {
  // A null start or another step draws nothing.
  if (!first || (step != 1 && step != 2)) return;
  auto m = static_cast<uint8_t>(mask);
  using namespace band_bytes;
  switch (mode) {
    case 0: each_run_word(first, columns, step, m, clear_bits); break;
    case 1:
    case 2:
    case 3: each_run_word(first, columns, step, m, set_bits); break;
    case 4: each_run_word(first, columns, step, m, flip_bits); break;
    default: break;
  }
}

void plot_mono_runs(uint8_t* band, const PlotRunSpan* runs, int count, int16_t mode) {
  if (!band || !runs) return;
  for (int i = 0; i < count; ++i) {
    const PlotRunSpan& run = runs[i];
    plot_plane_run(band, run.first, run.columns, run.step, static_cast<uint8_t>(run.mask), mode);
  }
}

void format_digits(char* buffer, int16_t value, int16_t width) {
  // Dropping the sign bit keeps the value within 0 to 32767, so five digits and the NUL are the
  // longest plain form; -1 comes out as 32767.
  int v = value & 0x7FFF;
  if (width < 1) {
    char digits[6];
    int n = 0;
    // Runs at least once, so that 0 gives "0". The digits arrive lowest first, 305 as 5, 0, 3, and
    // the loop below turns them round.
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v > 0);
    for (int i = 0; i < n; ++i) buffer[i] = digits[n - 1 - i];
    buffer[n] = '\0';
    return;
  }
  // Filled from the right for exactly `width` places: 42 in width 5 gives "00042", 1234 in width 3
  // gives "234".
  for (int i = width - 1; i >= 0; --i) {
    buffer[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  buffer[width] = '\0';
}

}  // namespace lf
