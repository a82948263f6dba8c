#include "print/output_channel.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "compose/fatal_error.h"
#include "compose/renderer.h"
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

// Sends the buffered bytes where put_byte would have sent each of them.
void send_buffered() {
  RunState& rs = run_state;
  const std::size_t count = channel.used;
  channel.used = 0;
  if (count == 0) return;
  if (!print_options.output) {
    // Once the printer has refused a byte the run is stopping; what the stop
    // itself sends (the finish sequence) is dropped, not retried.
    if (rs.printer_failed) return;
    if (printer_device().write(channel.bytes, count) == count) return;
    rs.printer_failed = 1;
    fatal_error(MsgCannotWrite, printer_device().name());
  }
  if (rs.print_image_file && !rs.write_failed) {
    if (rs.print_image_file->write(channel.bytes, count)) return;
    rs.write_failed = 1;
    fatal_error(MsgCannotWrite, rs.print_image_name);
  }
}

}  // namespace

void put_byte(uint8_t byte) {
  if (channel.used == ChannelBufferSize) send_buffered();
  channel.bytes[channel.used++] = byte;
}

void put_bytes(const uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    if (channel.used == ChannelBufferSize) send_buffered();
    std::size_t n = std::min(count, ChannelBufferSize - channel.used);
    std::memcpy(channel.bytes + channel.used, bytes, n);
    channel.used += n;
    bytes += n;
    count -= n;
  }
}

void flush_output() {
  send_buffered();
  RunState& rs = run_state;
  if (!print_options.output) {
    if (!rs.printer_failed && !printer_device().flush()) {
      rs.printer_failed = 1;
      fatal_error(MsgCannotWrite, printer_device().name());
    }
  } else if (rs.print_image_file && !rs.write_failed && !rs.print_image_file->flush()) {
    rs.write_failed = 1;
    fatal_error(MsgCannotWrite, rs.print_image_name);
  }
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

uint64_t run_word(uint8_t mask, int step) {
  if constexpr (std::endian::native == std::endian::little) {
    // The mask in every byte, or in bytes 0, 2, 4 and 6, in one multiply.
    return mask * (step == 2 ? 0x0001000100010001ULL : 0x0101010101010101ULL);
  } else {
    uint8_t lanes[8] = {};
    for (int i = 0; i < 8; i += step) lanes[i] = mask;
    uint64_t word;
    std::memcpy(&word, lanes, sizeof word);
    return word;
  }
}

namespace {
// The bytes from `at` on that a run of `step` draws, eight at a time while
// whole words last (each word starts on a drawn byte, as 8 is a multiple of
// the step), then one by one.
template <typename Op>
inline void each_run_word(uint8_t* first, int columns, int step, uint8_t mask, Op op) {
  int c = 0;
  if (columns >= 8) {
    const uint64_t m = run_word(mask, step);
    for (; c + 8 <= columns; c += 8) {
      uint64_t w;
      std::memcpy(&w, first + c, sizeof w);
      w = op(w, m);
      std::memcpy(first + c, &w, sizeof w);
    }
  }
  for (; c < columns; c += step) first[c] = static_cast<uint8_t>(op(first[c], mask));
}

// A short run of step 1 as one word: the mask in its first `columns` bytes
// only, the bytes after it changed by nothing (every mode leaves a byte whose
// mask is 0 as it was).
template <typename Op>
inline void short_run_word(uint8_t* first, int columns, uint64_t full, Op op) {
  uint64_t w;
  std::memcpy(&w, first, sizeof w);
  w = op(w, full & (~0ULL >> (8 * (8 - columns))));
  std::memcpy(first, &w, sizeof w);
}

template <typename Op>
void each_span_run(uint8_t* band, const PlotRunSpan* runs, int count, Op op) {
  for (int i = 0; i < count; ++i) {
    const PlotRunSpan& run = runs[i];
    const auto mask = static_cast<uint8_t>(run.mask);
    if (run.step == 1 && run.columns > 0 && run.columns < 8 && run.first + 8 <= BandPlaneSize)
      short_run_word(band + run.first, run.columns, run_word(mask, 1), op);
    else if (run.step == 1 || run.step == 2)
      each_run_word(band + run.first, run.columns, run.step, mask, op);
  }
}

uint64_t clear_bits(uint64_t w, uint64_t k) { return w & ~k; }
uint64_t set_bits(uint64_t w, uint64_t k) { return w | k; }
uint64_t flip_bits(uint64_t w, uint64_t k) { return w ^ k; }
}  // namespace

void plot_mono_run(uint8_t* first, int columns, int step, int16_t mask, int16_t mode) {
  if (!first || (step != 1 && step != 2)) return;
  auto m = static_cast<uint8_t>(mask);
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
  switch (mode) {
    case 0: each_span_run(band, runs, count, clear_bits); break;
    case 1:
    case 2:
    case 3: each_span_run(band, runs, count, set_bits); break;
    case 4: each_span_run(band, runs, count, flip_bits); break;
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
