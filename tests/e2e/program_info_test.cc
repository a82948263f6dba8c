// --help and --version of the four programs: usage or the version on
// standard output and status 0, nothing else done. lfprint and lfedit take
// them only as their one argument; anywhere else they stay a name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

const std::string BuildDir = LUMAFOIL_BUILD_DIR;

TEST(ProgramInfo, HelpAndVersionOfEachProgram) {
  test::TempDir dir;
  const struct {
    const char* name;
    std::string path;
  } programs[] = {
      {"lfprint", BuildDir + "/print/lfprint"},
      {"lfedit", BuildDir + "/edit/lfedit"},
      {"lffont", BuildDir + "/tools/lffont"},
      {"lfpif", BuildDir + "/tools/lfpif"},
  };
  for (const auto& p : programs) {
    SCOPED_TRACE(p.name);
    test::ProgramRun r = test::run_program(p.path, {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(p.name) + " (Lumafoil) " LUMAFOIL_VERSION "\n");
    EXPECT_EQ(r.err, "");
    r = test::run_program(p.path, {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind(std::string("usage: ") + p.name + " ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--version"), std::string::npos) << "the usage names --version";
    EXPECT_EQ(r.err, "");
  }
  // Nothing was read or made: no --help.pre, no configuration asked for.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ProgramInfo, TheBannerCarriesTheSameVersion) {
  test::TempDir dir;
  dir.write("lfconf.dat", ".qq 1\r\n.qg c\r\n");
  test::ProgramRun r = test::run_program(BuildDir + "/print/lfprint", {"missing"});
  EXPECT_EQ(r.out.rfind("\r\n\nLumafoil  version " LUMAFOIL_VERSION " \r\n", 0), 0u) << r.out;
}

TEST(ProgramInfo, BesideANameTheyAreNoOptions) {
  test::TempDir dir;
  dir.write("lfconf.dat", ".qq 1\r\n.qg c\r\n");
  // lfprint reads its first argument as the presentation's name, as ever.
  test::ProgramRun r = test::run_program(BuildDir + "/print/lfprint", {"--help", "/l"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("Error 108: Cannot read file.  File b:--help.pre"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace lf
