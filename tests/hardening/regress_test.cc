// Every saved fuzz input that once went wrong, replayed through the code of
// its fuzz target: each must come back normally (under the asan build also
// without a sanitizer report) and within a few seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_inputs.h"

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

}  // namespace
}  // namespace lf
