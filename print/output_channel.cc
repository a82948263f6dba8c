#include "print/output_channel.h"

#include "compose/fatal_error.h"
#include "compose/run_state.h"
#include "platform/printer_device.h"

namespace lf {

namespace {

constexpr int MsgCannotWrite = 115;

}  // namespace

void put_byte(uint8_t byte) {
  RunState& rs = run_state;
  if (!print_options.output) {
    // Once the printer has refused a byte the run is stopping; what the stop
    // itself sends (the finish sequence) is dropped, not retried.
    if (rs.printer_failed) return;
    if (printer_device().put(byte)) return;
    rs.printer_failed = 1;
    fatal_error(MsgCannotWrite, printer_device().name());
  }
  if (rs.print_image_file && !rs.write_failed) {
    if (rs.print_image_file->write(&byte, 1)) return;
    rs.write_failed = 1;
    fatal_error(MsgCannotWrite, rs.print_image_name);
  }
}

void put_escape(uint8_t byte) {
  put_byte(27);
  put_byte(byte);
}

void put_text(const char* text) {
  for (; *text; ++text) put_byte(static_cast<uint8_t>(*text));
}

void put_crlf() {
  put_byte(13);
  put_byte(10);
}

void plot_mono(uint8_t* byte, int16_t mask, int16_t mode) {
  auto m = static_cast<uint8_t>(mask);
  switch (mode) {
    case 0: *byte = static_cast<uint8_t>(*byte & ~m); break;
    case 1: case 2: case 3: *byte = static_cast<uint8_t>(*byte | m); break;
    case 4: *byte = static_cast<uint8_t>(*byte ^ m); break;
    default: break;
  }
}

void format_digits(char* buffer, int16_t value, int16_t width) {
  int v = value & 0x7FFF;
  if (width < 1) {
    char digits[6];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v > 0);
    for (int i = 0; i < n; ++i) buffer[i] = digits[n - 1 - i];
    buffer[n] = '\0';
    return;
  }
  for (int i = width - 1; i >= 0; --i) {
    buffer[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  buffer[width] = '\0';
}

}  // namespace lf
