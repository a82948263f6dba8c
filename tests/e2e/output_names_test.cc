// The one rule for an output's name, through the built programs: lfprint's
// print image, a png snapshot of a show, and lffont's font files, each
// with the same things at the name it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

namespace fsys = std::filesystem;

const std::string BuildDir = LUMAFOIL_BUILD_DIR;
const std::string FontSearch = "LUMAFOIL_APPEND=" + BuildDir + "/data/fonts";
const std::string TinyBdf = std::string(LUMAFOIL_TEST_DATA) + "/fonts/tiny.bdf";

// An output under test: the name it writes (relative to the test's folder)
// and how to make the program write it with its folder part `folder`
// ("" or "nowhere/").
struct Output {
  const char* what;
  std::string name;
  std::function<test::ProgramRun(const std::string& folder)> run;
  int failure_status;
  std::string failure_line;  // the start of the numbered message on standard output, if any
};

const std::vector<Output>& outputs() {
  static const std::vector<Output> all = {
      {"print image", "out.pif",
       [](const std::string& folder) {
         std::string dos = folder.empty() ? "out" : folder.substr(0, folder.size() - 1) + "\\out";
         return test::run_program(BuildDir + "/print/lfprint", {"talk", "/o:" + dos}, "",
                                  {"LUMAFOIL_PRINTER", FontSearch});
       },
       2, "Error 109: Cannot create file.  File "},
      {"png snapshot", "shots/screen-0001.png",
       [](const std::string& folder) {
         return test::run_program(
             BuildDir + "/print/lfprint", {"talk", "/screen/preview"}, "",
             {"DISPLAY=", "WAYLAND_DISPLAY=", FontSearch, "LUMAFOIL_DISPLAY=png:" + folder + "shots"});
       },
       2, "Error 144: Cannot write the display output.  File "},
      {"font index", "out.key",
       [](const std::string& folder) {
         return test::run_program(BuildDir + "/tools/lffont", {TinyBdf, folder + "out"}, "", {});
       },
       1, ""},
  };
  return all;
}

bool is_regular_file(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string link_target(const std::string& path) {
  std::error_code ec;
  fsys::path target = fsys::read_symlink(path, ec);
  return ec ? "<no link>" : target.string();
}

class OutputNames : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("lfconf.dat", ".qq 1\r\n.qg c\r\n");
    dir.write("talk.pre", ".pa\nHello\n");
  }
  test::TempDir dir;
};

TEST_F(OutputNames, EveryOutputFollowsTheOneRule) {
  for (const Output& o : outputs()) {
    SCOPED_TRACE(o.what);
    const std::string name = dir.path() + "/" + o.name;
    const std::string folder = fsys::path(name).parent_path().string();
    auto fresh = [&] {
      fsys::remove_all(folder == dir.path() ? name : folder);
      fsys::create_directories(folder);
    };
    // What the output holds when written to a plain new file.
    fresh();
    test::ProgramRun r = o.run("");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string bytes = dir.read(o.name);
    ASSERT_FALSE(bytes.empty());

    // A link to a file: replaced by the new file, its target untouched.
    fresh();
    dir.write("target", "keep");
    ASSERT_EQ(::symlink((dir.path() + "/target").c_str(), name.c_str()), 0);
    r = o.run("");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("target"), "keep");
    EXPECT_TRUE(is_regular_file(name));
    EXPECT_EQ(dir.read(o.name), bytes);

    // Links to /dev/null and /dev/stdout: written through, the link kept.
    for (const char* device : {"/dev/null", "/dev/stdout"}) {
      SCOPED_TRACE(device);
      fresh();
      ASSERT_EQ(::symlink(device, name.c_str()), 0);
      r = o.run("");
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(link_target(name), device);
      if (std::string(device) == "/dev/stdout") {
        EXPECT_NE(r.out.find(bytes), std::string::npos);
      }
    }

    // A folder at the name: refused and kept.
    fresh();
    fsys::create_directories(name);
    r = o.run("");
    EXPECT_EQ(r.status, o.failure_status);
    EXPECT_TRUE(fsys::is_directory(name));
    EXPECT_NE(r.out.find(o.failure_line), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(": Is a directory\n"), std::string::npos) << r.err;

    // A folder on the way that is not there: the host's reason.
    fresh();
    r = o.run("nowhere/");
    EXPECT_EQ(r.status, o.failure_status);
    EXPECT_NE(r.out.find(o.failure_line), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("nowhere/"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(": No such file or directory\n"), std::string::npos) << r.err;
    EXPECT_FALSE(fsys::exists(dir.path() + "/nowhere"));
  }
}

// Standard output is an output too where it holds what was asked for
// (lffont's --show, lfprint's verify listing): a full disk or a reader that
// quits is a failed write with the program's failure status, not a signal.
// The font shows as more than a pipe holds, so writes come after the reader
// has gone.
// A signal that ends lfprint while it writes a print image (a closed
// terminal, kill) leaves the old file as it was and no temporary file
// beside it. The run waits after its first page (/single) for a key that
// never comes, with the new image begun.
TEST_F(OutputNames, ASignalThatEndsTheRunLeavesNoTemporaryFile) {
  dir.write("talk.pre", ".pa\nOne\n.pa\nTwo\n");
  for (const char* signal : {"TERM", "HUP"}) {
    SCOPED_TRACE(signal);
    dir.write("out.pif", "old");
    const std::string script = "cd '" + dir.path() + "' && mkfifo keys || exit 9\n" + FontSearch + " '" + BuildDir +
                               "/print/lfprint' talk /o:out /single < keys > /dev/null & p=$!\n"
                               "exec 3> keys\n"
                               "i=0; while [ -z \"$(ls out.pif.* 2> /dev/null)\" ] && [ $i -lt 3000 ]; do sleep 0.01; "
                               "i=$((i+1)); done\n"
                               "kill -" +
                               signal + " $p; wait $p; echo $?; rm keys; ls\n";
    test::ProgramRun r = test::run_program("/bin/bash", {"-c", script}, "", {});
    EXPECT_EQ(r.out, std::string(signal) == "TERM" ? "143\nlfconf.dat\nout.pif\ntalk.pre\n"
                                                   : "129\nlfconf.dat\nout.pif\ntalk.pre\n");
    EXPECT_EQ(dir.read("out.pif"), "old");
  }
}

TEST_F(OutputNames, StandardOutputThatCannotBeWrittenFails) {
  const std::string show = "'" + BuildDir + "/tools/lffont' --show '" + BuildDir + "/data/fonts/c40'";
  const std::string verify = FontSearch + " '" + BuildDir + "/print/lfprint' talk /o < /dev/null";
  struct Case {
    std::string command;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {show + " > /dev/full", 1, "lffont: cannot write standard output"},
      {show + " | head -c 10 > /dev/null; exit ${PIPESTATUS[0]}", 1, "lffont: cannot write standard output"},
      {verify + " > /dev/full", 2, "lfprint: cannot write standard output: No space left on device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    test::ProgramRun r = test::run_program("/bin/bash", {"-c", c.command}, "", {});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
  }
}

}  // namespace
}  // namespace lf
