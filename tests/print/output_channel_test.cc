/*
 * Checks the channel that printer bytes pass through, along with two small helpers, format_digits
 * and plot_mono. The put functions gather bytes in a buffer, and flush_output sends them to the
 * printer or, with the output option, to the print image file. A refused write throws FatalStop
 * 115 once and sets a failure flag in run_state, after which further bytes are dropped so that the
 * stop's own output cannot fail again. The buffer and the flag are global, so the fixture clears
 * both around each test.
 */
#include "print/output_channel.h"

#include <gtest/gtest.h>

#include "compose/fatal_error.h"
#include "compose/run_state.h"
#include "platform/keyboard.h"
#include "tests/support/recorded_printer.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

// A positive width pads with zeros or keeps only the low digits, so 123 in width 2 is "23"; zero
// or a negative width writes the number as it is. The sign bit is dropped, not printed: -1 is FFFF
// hex, which leaves 7FFF, or 32767, and -32768 leaves 0.
TEST(FormatDigits, WidthsAndValues) {
  const struct {
    int16_t value, width;
    const char* text;
  } cases[] = {
      {7, 4, "0007"},   {7, 0, "7"},      {123, 2, "23"},      {0, 0, "0"},        {0, 3, "000"},
      {-1, 0, "32767"}, {-32768, 0, "0"}, {32767, 5, "32767"}, {1234, -3, "1234"}, {9, 1, "9"},
  };
  for (const auto& c : cases) {
    char buf[16];
    format_digits(buf, c.value, c.width);
    EXPECT_STREQ(buf, c.text) << c.value << " width " << c.width;
  }
}

// The mask comes down to 0F, so only the low half of AA may change: mode 0 clears it (A0), modes 1
// to 3 set it (AF), mode 4 flips it (A5), and other modes leave the byte alone.
TEST(PlotMono, Modes) {
  const struct {
    int16_t mode;
    uint8_t after;
  } cases[] = {{0, 0xA0}, {1, 0xAF}, {2, 0xAF}, {3, 0xAF}, {4, 0xA5}, {5, 0xAA}, {-1, 0xAA}};
  for (const auto& c : cases) {
    uint8_t byte = 0xAA;
    plot_mono(&byte, 0x10F, c.mode);  // only the low 8 bits of the mask count
    EXPECT_EQ(byte, c.after) << "mode " << c.mode;
  }
}

class OutputChannel : public ::testing::Test {
 protected:
  void SetUp() override {
    print_options = PrintOptions{};
    run_state = RunState{};
    discard_output();
  }
  void TearDown() override {
    // Drops the bytes instead of sending them, so what one test left in the buffer cannot reach
    // the next test's printer.
    discard_output();
    run_state = RunState{};
  }
  test::RecordedPrinter printer;
};

TEST_F(OutputChannel, WithoutTheOutputOptionBytesGoToThePrinter) {
  put_text("AB");
  put_escape('@');
  put_crlf();
  put_byte(0);
  EXPECT_EQ(printer.bytes, "");  // gathered until a flush
  flush_output();
  // The length is given because the stream ends in a zero byte, which a plain C string would lose.
  EXPECT_EQ(printer.bytes, std::string("AB\x1b@\r\n\0", 7));
}

TEST_F(OutputChannel, APrinterThatRefusesStopsWithItsName) {
  // The printer takes the byte at position 0 and refuses the one at position 1, so "a" arrives and
  // "b" does not.
  printer.fail_at = 1;
  put_byte('a');
  put_byte('b');
  try {
    flush_output();
    FAIL() << "no stop";
  } catch (const FatalStop& s) {
    EXPECT_EQ(s.message, 115);
    EXPECT_EQ(s.name, "prn");
  }
  put_byte('c');  // the stop's own bytes are dropped, not a second stop
  flush_output();
  EXPECT_EQ(printer.bytes, "a");
}

TEST_F(OutputChannel, PrintImageFileGetsBytesUnchanged) {
  test::TempDir dir;
  print_options.output = 1;
  run_state.print_image_file = std::make_unique<OutputFile>();
  ASSERT_EQ(run_state.print_image_file->open("out.pif"), 0);
  put_text(
      "\x1b"
      "K\n\r\x1a\xff");
  flush_output();
  ASSERT_EQ(run_state.print_image_file->commit(), 0);
  EXPECT_EQ(dir.read("out.pif"),
            "\x1b"
            "K\n\r\x1a\xff");
  EXPECT_EQ(printer.bytes, "");
}

TEST_F(OutputChannel, VerifyModeDropsEveryByte) {
  // No print image file is open here, and with the output option set the bytes must not fall back
  // to the printer.
  print_options.output = 1;
  put_text("dropped");
  flush_output();
  EXPECT_EQ(printer.bytes, "");
}

TEST_F(OutputChannel, AFailedPrintImageWriteStopsOnceAndWritesNoMore) {
  print_options.output = 1;
  run_state.print_image_name = "b:full.pif";
  run_state.print_image_file = std::make_unique<OutputFile>();
  // On Linux this device opens normally but fails every write with "no space left", which gives a
  // write error without filling a disk. The stop shows the name from run_state, while the reason
  // carries the path really opened.
  ASSERT_EQ(run_state.print_image_file->open("/dev/full"), 0);
  put_byte('x');
  try {
    flush_output();
    FAIL() << "no stop";
  } catch (const FatalStop& s) {
    EXPECT_EQ(s.message, 115);
    EXPECT_EQ(s.name, "b:full.pif");
    EXPECT_EQ(s.reason, "/dev/full: No space left on device");
  }
  EXPECT_EQ(run_state.write_failed, 1);
  put_byte('y');  // dropped without a second stop
  flush_output();
}

// More than the buffer holds goes out in order, block by block, and a
// refusal anywhere leaves exactly the bytes before it.
TEST_F(OutputChannel, ARefusalInsideALongStreamKeepsExactlyTheBytesBeforeIt) {
  std::string stream;
  // The i / 251 term shifts the pattern from block to block; i * 7 alone repeats every 256 bytes,
  // and swapped or repeated blocks would then look right.
  for (int i = 0; i < 200000; ++i) stream += static_cast<char>(i * 7 + i / 251);
  // -1 means no refusal; the others refuse the first byte, the bytes around 65536, and one in the
  // part sent byte by byte.
  for (long at : {-1L, 0L, 65535L, 65536L, 65537L, 150001L}) {
    printer.bytes.clear();
    printer.fail_at = at;
    // Without this reset the flag left by the previous round's refusal would make the channel drop
    // this whole stream.
    run_state.printer_failed = 0;
    discard_output();
    bool stopped = false;
    try {
      put_bytes(reinterpret_cast<const uint8_t*>(stream.data()), 100000);
      for (std::size_t i = 100000; i < stream.size(); ++i) put_byte(static_cast<uint8_t>(stream[i]));
      flush_output();
    } catch (const FatalStop& s) {
      stopped = true;
      EXPECT_EQ(s.message, 115);
    }
    EXPECT_EQ(stopped, at >= 0) << at;
    EXPECT_EQ(printer.bytes, at < 0 ? stream : stream.substr(0, at)) << at;
  }
}

// A run that begins to wait for a key has sent everything before the wait.
TEST_F(OutputChannel, AKeyWaitSendsWhatTheBufferHolds) {
  test::ScriptedKeys keys({' ', ' '});
  before_key_wait = flush_output;
  put_text("page");
  EXPECT_EQ(key_waiting(), 1);  // a poll is not a wait
  EXPECT_EQ(printer.bytes, "");
  // Forgets the key found by the poll, so that read_key has to wait for the second scripted key
  // and calls the hook on the way.
  pending_key = 0;
  put_text(" one");
  read_key();
  // The hook is global, so it is taken out again before other tests wait for keys.
  before_key_wait = nullptr;
  EXPECT_EQ(printer.bytes, "page one");
}

}  // namespace
}  // namespace lf
