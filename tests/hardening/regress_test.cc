// Every saved fuzz input that once went wrong, replayed through the code of
// its fuzz target: each must come back normally (under the asan build also
// without a sanitizer report) and within a few seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compose/font_format.h"
#include "fuzz/fuzz_inputs.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

namespace fsys = std::filesystem;

struct Target {
  const char* folder;
  void (*input)(const uint8_t*, std::size_t);
};

constexpr Target Targets[] = {
    {"presentation", fuzz::presentation_input},
    {"configuration", fuzz::configuration_input},
    {"font", fuzz::font_input},
    {"print_image", fuzz::print_image_input},
    {"help", fuzz::help_input},
};

std::vector<uint8_t> read_all(const fsys::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Regress, EverySavedFuzzInputRunsThrough) {
  const fsys::path root = fsys::path(LUMAFOIL_TEST_DATA) / "regress";
  int replayed = 0;
  for (const Target& t : Targets) {
    if (!fsys::is_directory(root / t.folder)) continue;
    for (const auto& entry : fsys::directory_iterator(root / t.folder)) {
      if (entry.path().extension() == ".pre") continue;  // a presentation that prints a font input
      std::vector<uint8_t> bytes = read_all(entry.path());
      auto start = std::chrono::steady_clock::now();
      t.input(bytes.data(), bytes.size());
      auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      EXPECT_LT(seconds, 10.0) << entry.path();
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0) << root;  // the folder is where the test looks
}

// A font input with a presentation beside it (NAME.pre) is printed by
// lfprint as font fz, its first 2,048 bytes the key file and the rest the
// body: the page is printed and the run ends well (in the asan build,
// without a sanitizer report, which ends the run with status 1).
TEST(Regress, FontInputsPrintTheirPresentations) {
  const fsys::path fonts = fsys::path(LUMAFOIL_TEST_DATA) / "regress" / "font";
  int printed = 0;
  for (const auto& entry : fsys::directory_iterator(fonts)) {
    if (entry.path().extension() != ".pre") continue;
    const std::vector<uint8_t> font = read_all(fsys::path(entry.path()).replace_extension());
    const std::vector<uint8_t> deck = read_all(entry.path());
    const std::size_t split = std::min<std::size_t>(font.size(), FontIndexSize);
    test::TempDir dir;
    dir.write("fz.key", std::string(font.begin(), font.begin() + static_cast<std::ptrdiff_t>(split)));
    dir.write("fz.bdy", std::string(font.begin() + static_cast<std::ptrdiff_t>(split), font.end()));
    dir.write("talk.pre", std::string(deck.begin(), deck.end()));
    dir.write("lfconf.dat", ".qq 1\r\n");
    const test::ProgramRun run =
        test::run_program(std::string(LUMAFOIL_BUILD_DIR) + "/print/lfprint", {"talk", "/output:talk"}, "",
                          {std::string("LUMAFOIL_APPEND=") + LUMAFOIL_BUILD_DIR + "/data/fonts"});
    EXPECT_EQ(run.status, 0) << entry.path() << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find("Printing page 1."), std::string::npos) << entry.path() << "\n" << run.out;
    ++printed;
  }
  EXPECT_GT(printed, 0) << fonts;
}

}  // namespace
}  // namespace lf
