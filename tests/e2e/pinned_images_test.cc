// The print image bytes of the demo and the 100-page deck on every model a
// driver family serves, pinned by their size and a 64-bit FNV-1a hash in
// tests/data/pinned/images.txt: work on the output channel, the drivers and
// the renderer must leave every byte as it was. The built lfprint prints
// frozen copies of the two presentations with frozen copies of the fonts
// they use (tests/data/pinned/), so that new fonts or edits of the shipped
// examples do not move the pins. A change meant to alter the output copies
// the lines this test prints into the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "compose/printer_table.h"
#include "print/printer_request.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

const std::string LfprintPath = std::string(LUMAFOIL_BUILD_DIR) + "/print/lfprint";
const std::string Pinned = std::string(LUMAFOIL_TEST_DATA) + "/pinned";

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

uint64_t fnv1a(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// "model name size hash", the line the table holds for one image.
std::string pin_line(int model, const std::string& name, const std::string& image) {
  char line[96];
  std::snprintf(line, sizeof line, "%d %s %zu %016llx", model, name.c_str(), image.size(),
                static_cast<unsigned long long>(fnv1a(image)));
  return line;
}

// The table's lines by model and presentation name.
std::map<std::string, std::string> pinned_lines() {
  std::map<std::string, std::string> lines;
  std::istringstream in(read_file(Pinned + "/images.txt"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string model, name;
    if (line.empty() || line[0] == '#' || !(fields >> model >> name)) continue;
    lines[model + " " + name] = line;
  }
  return lines;
}

std::vector<int> driven_models() {
  std::vector<int> models;
  for (const PrinterModel* m = PrinterTable; m->model_number; ++m)
    if (driver_family(m->driver_type) != DriverFamily::None && driver_family(m->driver_type) != DriverFamily::Pdf)
      models.push_back(m->model_number);
  return models;
}

class PinnedImages : public ::testing::TestWithParam<int> {};

TEST_P(PinnedImages, DemoAndDeckPrintTheBytesTheyPrinted) {
  const int model = GetParam();
  const std::map<std::string, std::string> pins = pinned_lines();
  test::TempDir dir;
  dir.write("lfconf.dat", ".qq " + std::to_string(model) + "\r\n.qg c\r\n.qf c40\r\n.qd b\r\n");
  for (const char* name : {"demo", "deck100"}) {
    dir.write(std::string(name) + ".pre", read_file(Pinned + "/" + name + ".pre"));
    test::ProgramRun r =
        test::run_program(LfprintPath, {name, std::string("/o:") + name}, "", {"LUMAFOIL_APPEND=" + Pinned + "/fonts"});
    ASSERT_EQ(r.status, 0) << name << " on model " << model << ":\n" << r.out;
    const std::string key = std::to_string(model) + " " + name;
    auto pin = pins.find(key);
    const std::string actual = pin_line(model, name, dir.read(std::string(name) + ".pif"));
    if (pin == pins.end())
      ADD_FAILURE() << "no pin for " << key << "; this run gives:\n" << actual;
    else
      EXPECT_EQ(actual, pin->second) << "the print image changed";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryDrivenModel, PinnedImages, ::testing::ValuesIn(driven_models()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Model" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace lf
