// lfprint end to end on every monochrome family: the built program prints a
// tiny presentation to a print image file, which must hold the family's
// start sequence, well-formed bands and paper moves, and its finish.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "tests/print/drivers/mono_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace lf::test::mono {
namespace {

const std::string LfprintPath = std::string(LUMAFOIL_BUILD_DIR) + "/print/lfprint";
const std::string FontSearch = std::string("LUMAFOIL_APPEND=") + LUMAFOIL_BUILD_DIR + "/data/fonts";

// One model of every family and variant.
constexpr int Models[] = {1, 23, 25, 4, 6, 8, 9, 16};

uint8_t at(const std::string& s, size_t i) { return i < s.size() ? static_cast<uint8_t>(s[i]) : 0; }
bool has(const std::string& s, size_t i, std::initializer_list<int> prefix) {
  for (int b : prefix)
    if (i >= s.size() || at(s, i++) != b) return false;
  return true;
}

// Splits a print image into the commands its family sends. Returns the
// length of the command at `i`, or 0 when the bytes there are none of them;
// `bands` counts the bands with graphics data.
class StreamWalk {
 public:
  StreamWalk(int model) : type_(find_printer_model(model)->driver_type), width_(find_printer_model(model)->max_width) {}

  // "" when the whole stream is commands of the family, else where it fails.
  std::string walk(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
      size_t n = command(s, i);
      if (n == 0) return "no command at byte " + std::to_string(i) + ": " + hex(s.substr(i, 8));
      i += n;
    }
    return "";
  }
  int bands = 0;

 private:
  // A counted band of `count` columns of `per_column` bytes after `header`.
  size_t counted(const std::string& s, size_t i, size_t header, int count, int per_column) {
    if (count < 1 || count > width_ || i + header + size_t(count) * per_column > s.size()) return 0;
    ++bands;
    return header + size_t(count) * per_column;
  }
  size_t command(const std::string& s, size_t i) {
    switch (driver_family(type_)) {
      case DriverFamily::Epson:
        if (has(s, i, {ESC, '@'}) || has(s, i, {ESC, '2'}) || has(s, i, {CR, LF})) return 2;
        if (has(s, i, {ESC, 'A'}) || has(s, i, {ESC, 'C'}) || has(s, i, {ESC, 'J'})) return 3;
        if (has(s, i, {FF})) return 1;
        if (type_ == 23 && has(s, i, {ESC, '*', 0x21})) return counted(s, i, 5, at(s, i + 3) | at(s, i + 4) << 8, 3);
        if ((type_ == 25 || type_ == 26) && has(s, i, {ESC, 'I'}))
          return counted(s, i, 4, at(s, i + 2) | at(s, i + 3) << 8, 2);
        if (has(s, i, {ESC, 'L'})) return counted(s, i, 4, at(s, i + 2) | at(s, i + 3) << 8, 1);
        return 0;
      case DriverFamily::CItoh:
        if (has(s, i, {ESC, 'P'}) || has(s, i, {ESC, 'A'}) || has(s, i, {ESC, 'N'}) || has(s, i, {CR, LF})) return 2;
        if (has(s, i, {ESC, 'T'}) && digits(s, i + 2, 2)) return 4;
        if ((has(s, i, {ESC, 'S'}) || has(s, i, {ESC, 'G'})) && digits(s, i + 2, 4))
          return counted(s, i, 6, std::stoi(s.substr(i + 2, 4)), 1);
        return 0;
      case DriverFamily::Okidata8:
        if (has(s, i, {CR, LF})) return 2;
        if (has(s, i, {0x1D}) || has(s, i, {0x1E}) || has(s, i, {CR})) return 1;
        if (has(s, i, {ESC, '%', '9'})) return 4;
        if (has(s, i, {ESC, '%', '1'}) && at(s, i + 3) < 128 && at(s, i + 4) < 128)
          return counted(s, i, 5, at(s, i + 3) * 128 + at(s, i + 4), 1);
        return 0;
      case DriverFamily::Sixel:
        if (has(s, i, {ESC, '[', '0', '"', 'z', ESC, '[', '0', 'w', ESC, '[', '0', '1', ' ', ESC, 'P', 'q'})) return 17;
        if (has(s, i, {ESC, '\\'})) return 2;
        if (has(s, i, {'-'})) return 1;
        if (at(s, i) >= 0x3F && at(s, i) <= 0x7E) {
          size_t n = 0;
          while (at(s, i + n) >= 0x3F && at(s, i + n) <= 0x7E) ++n;
          return counted(s, i, 0, static_cast<int>(n), 1);
        }
        return 0;
      default:  // IDS and Okidata 7-pin: graphics data between 03 commands
        return graphics(s, i);
    }
  }
  size_t graphics(const std::string& s, size_t i) {
    if (in_graphics_) {
      if (has(s, i, {0x03, 0x02})) {
        in_graphics_ = false;
        return 2;
      }
      if (has(s, i, {0x03, 0x0E})) return 2;
      size_t n = 0;  // data up to the band end, a 03 doubled
      for (; i + n < s.size() && !has(s, i + n, {0x03, 0x0E}); n += at(s, i + n) == 0x03 ? 2 : 1)
        if (at(s, i + n) == 0x03 && at(s, i + n + 1) != 0x03) return 0;
      if (i + n >= s.size()) return 0;
      ++bands;
      return n;
    }
    if (has(s, i, {0x03})) {
      in_graphics_ = true;
      return 1;
    }
    if (driver_family(type_) == DriverFamily::Ids) {
      if (has(s, i, {0x19})) return 1;
      if (!has(s, i, {ESC, 'D', ','})) return 0;
      size_t n = 3;
      while (at(s, i + n) == '-' || (at(s, i + n) >= '0' && at(s, i + n) <= '9')) ++n;
      return has(s, i + n, {',', '$'}) ? n + 2 : 0;
    }
    if (has(s, i, {CR, LF}) || has(s, i, {ESC, '5'})) return 2;
    if (has(s, i, {0x18}) || has(s, i, {0x1C}) || has(s, i, {0x1D}) || has(s, i, {0x1E}) || has(s, i, {CR})) return 1;
    if (has(s, i, {ESC, '%', '9'})) return 4;
    return 0;
  }
  static bool digits(const std::string& s, size_t i, size_t n) {
    for (size_t k = 0; k < n; ++k)
      if (at(s, i + k) < '0' || at(s, i + k) > '9') return false;
    return true;
  }
  int type_, width_;
  bool in_graphics_ = false;
};

class PrintImage : public MonoPrinter {
 protected:
  // lfprint on `talk` with the given model; the print image's bytes.
  std::string print(int model, const std::string& talk, ProgramRun* result = nullptr) {
    dir.write("lfconf.dat", ".qq " + std::to_string(model) + "\r\n.qg c\r\n");
    dir.write("talk.pre", talk);
    ProgramRun r = run_program(LfprintPath, {"talk", "/o:out"}, "", {FontSearch});
    EXPECT_EQ(r.status, 0) << "model " << model << ": " << r.out;
    if (result) *result = r;
    return dir.read("out.pif");
  }
  // What the family sends for `steps` at the start of a run.
  std::string driver_bytes(int model, const std::vector<Step>& steps) {
    fresh(model);
    return run(steps);
  }
  TempDir dir;
};

int vertical_page_size(const std::string& out) {
  const std::string key = "Vertical page size = ";
  size_t at = out.find(key);
  return at == std::string::npos ? -1 : std::stoi(out.substr(at + key.size()));
}

// No band at all: start, one paper move of the whole page, finish.
TEST_F(PrintImage, ABlankPageIsOneAdvanceOfThePageLength) {
  for (int model : Models) {
    ProgramRun r;
    std::string image = print(model, ".pa\n", &r);
    int length = vertical_page_size(r.out);
    ASSERT_GT(length, 0) << r.out;
    EXPECT_EQ(hex(image), hex(driver_bytes(model, {start(), advance(length), finish()}))) << "model " << model;
  }
}

TEST_F(PrintImage, APageOfTextIsStartBandsMovesAndFinish) {
  for (int model : Models) {
    std::string image = print(model, ".pa\nHello\n.pa\nWorld\n");
    std::string begin = driver_bytes(model, {start()}), end = driver_bytes(model, {finish()});
    ASSERT_GT(image.size(), begin.size() + end.size()) << model;
    EXPECT_EQ(hex(image.substr(0, begin.size())), hex(begin)) << "model " << model;
    EXPECT_EQ(hex(image.substr(image.size() - end.size())), hex(end)) << "model " << model;
    StreamWalk walk(model);
    EXPECT_EQ(walk.walk(image), "") << "model " << model;
    EXPECT_GE(walk.bands, 2) << "model " << model;
  }
}

// A page length that is not whole six-row bands cannot be moved on a Sixel
// printer.
TEST_F(PrintImage, ASixelPageOfPartBandsStopsWith100) {
  dir.write("lfconf.dat", ".qq 16\r\n");
  dir.write("talk.pre", ".pa 0 1 0 100\n");
  // A file at the printer's path is an output like any other: the stopped
  // run leaves the old one as it was.
  dir.write("printer", "old");
  ProgramRun r = run_program(LfprintPath, {"talk"}, "", {"LUMAFOIL_PRINTER=" + dir.path() + "/printer", FontSearch});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("Error 100: Internal error.\r\n"), std::string::npos) << r.out;
  EXPECT_EQ(dir.read("printer"), "old");
  // A printer command has been sent what the run printed before it stopped.
  r = run_program(LfprintPath, {"talk"}, "", {"LUMAFOIL_PRINTER=|cat > '" + dir.path() + "/sent'", FontSearch});
  EXPECT_EQ(r.status, 2);
  std::string begin = driver_bytes(16, {start()});
  EXPECT_EQ(hex(dir.read("sent").substr(0, begin.size())), hex(begin));
  // A print image of the stopped run is not left half written.
  r = run_program(LfprintPath, {"talk", "/o:out"}, "", {FontSearch});
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out.pif"));
}

}  // namespace
}  // namespace lf::test::mono
