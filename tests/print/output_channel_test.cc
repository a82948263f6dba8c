#include "print/output_channel.h"

#include <gtest/gtest.h>

#include "compose/fatal_error.h"
#include "compose/run_state.h"
#include "tests/support/recorded_printer.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

TEST(FormatDigits, WidthsAndValues) {
  const struct {
    int16_t value, width;
    const char* text;
  } cases[] = {
      {7, 4, "0007"}, {7, 0, "7"},     {123, 2, "23"},    {0, 0, "0"},        {0, 3, "000"},
      {-1, 0, "32767"}, {-32768, 0, "0"}, {32767, 5, "32767"}, {1234, -3, "1234"}, {9, 1, "9"},
  };
  for (const auto& c : cases) {
    char buf[16];
    format_digits(buf, c.value, c.width);
    EXPECT_STREQ(buf, c.text) << c.value << " width " << c.width;
  }
}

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
  }
  void TearDown() override { run_state = RunState{}; }
  test::RecordedPrinter printer;
};

TEST_F(OutputChannel, WithoutTheOutputOptionBytesGoToThePrinter) {
  put_text("AB");
  put_escape('@');
  put_crlf();
  put_byte(0);
  EXPECT_EQ(printer.bytes, std::string("AB\x1b@\r\n\0", 7));
}

TEST_F(OutputChannel, APrinterThatRefusesStopsWithItsName) {
  printer.fail_at = 1;
  put_byte('a');
  try {
    put_byte('b');
    FAIL() << "no stop";
  } catch (const FatalStop& s) {
    EXPECT_EQ(s.message, 115);
    EXPECT_EQ(s.name, "prn");
  }
  put_byte('c');  // the stop's own bytes are dropped, not a second stop
  EXPECT_EQ(printer.bytes, "a");
}

TEST_F(OutputChannel, PrintImageFileGetsBytesUnchanged) {
  test::TempDir dir;
  print_options.output = 1;
  run_state.print_image_file = dos_open("out.pif", FileMode::write_binary);
  put_text("\x1b" "K\n\r\x1a\xff");
  ASSERT_TRUE(run_state.print_image_file->close());
  EXPECT_EQ(dir.read("out.pif"), "\x1b" "K\n\r\x1a\xff");
  EXPECT_EQ(printer.bytes, "");
}

TEST_F(OutputChannel, VerifyModeDropsEveryByte) {
  print_options.output = 1;
  put_text("dropped");
  EXPECT_EQ(printer.bytes, "");
}

TEST_F(OutputChannel, AFailedPrintImageWriteStopsOnceAndWritesNoMore) {
  print_options.output = 1;
  run_state.print_image_name = "b:full.pif";
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  std::setvbuf(full, nullptr, _IONBF, 0);
  run_state.print_image_file = std::make_unique<DosFile>(full, FileMode::write_binary, "/dev/full");
  try {
    put_byte('x');
    FAIL() << "no stop";
  } catch (const FatalStop& s) {
    EXPECT_EQ(s.message, 115);
    EXPECT_EQ(s.name, "b:full.pif");
  }
  EXPECT_EQ(run_state.write_failed, 1);
  put_byte('y');  // dropped without a second stop
}

}  // namespace
}  // namespace lf
