// Faults injected through the platform layer into whole lfprint runs, in
// process: a printer that stops taking bytes, a print image file on a full
// disk, a font drive that is not there, and a heap budget too small at each
// place the run takes memory. Every run must end with its message and
// status 2 and write nothing after the fault; none may crash.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "print/run_loop.h"
#include "tests/support/fake_console.h"
#include "tests/support/memory_display.h"
#include "tests/support/recorded_printer.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

const std::string FontDir = std::string(LUMAFOIL_BUILD_DIR) + "/data/fonts";

// Three pages in four fonts with a rule, a box and an included file, so
// that the run takes every kind of memory: the buffers, each font's index
// and glyphs, and the include probe.
constexpr const char* Talk =
    ".pa\r\n.fo c24 c40 m24 c24i\r\n.ce\r\n\\f2Faults\r\n.ru 1i 5i .04i .1i\r\n\\f1Plain text in c24\r\n"
    "\\f3Italic text\r\n.pa\r\n.fo c24 m24\r\n.in part\r\n.box f .04i .04i .1i .1i\r\n\\f2A box\r\n.box end\r\n"
    ".pa\r\n.fo c40\r\nThe last page\r\n";
constexpr const char* Part = "\\f1From the included part\r\n";

class FaultRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("lfconf.dat", ".qq 1\r\n.qg c\r\n.qf c24\r\n");
    dir.write("talk.pre", Talk);
    dir.write("part.pre", Part);
    ::setenv("LUMAFOIL_APPEND", FontDir.c_str(), 1);
  }
  void TearDown() override { ::unsetenv("LUMAFOIL_HEAP"); }
  int run(std::vector<const char*> args) {
    console.text.clear();
    printer.bytes.clear();
    test::ScriptedKeys keys;
    args.insert(args.begin(), "lfprint");
    return run_print(static_cast<int>(args.size()), args.data());
  }
  // The error lines the run printed.
  std::vector<std::string> errors() const {
    std::vector<std::string> lines;
    for (std::size_t at = console.text.find("Error "); at != std::string::npos;
         at = console.text.find("Error ", at + 1))
      lines.push_back(console.text.substr(at, console.text.find('\r', at) - at));
    return lines;
  }

  test::TempDir dir;
  test::FakeConsole console;
  test::RecordedPrinter printer;
};

TEST_F(FaultRun, APrinterThatStopsTakingBytesEndsWith115AndGetsNoMore) {
  ASSERT_EQ(run({"talk"}), 0);
  const std::string whole = printer.bytes;
  ASSERT_GT(whole.size(), 1000u);
  for (long at : {0L, 1L, 2L, 17L, static_cast<long>(whole.size() / 3), static_cast<long>(whole.size() / 2),
                  static_cast<long>(whole.size()) - 1}) {
    printer.fail_at = at;
    EXPECT_EQ(run({"talk"}), 2) << at;
    EXPECT_EQ(printer.bytes, whole.substr(0, at)) << at;  // what came before is as it was, nothing after
    EXPECT_EQ(errors(), std::vector<std::string>{"Error 115: Cannot create file.  File prn"}) << at;
  }
}

TEST_F(FaultRun, APrintImageFileOnAFullDiskEndsWith115) {
  ASSERT_EQ(::symlink("/dev/full", (dir.path() + "/talk.pif").c_str()), 0);
  EXPECT_EQ(run({"talk", "/o:talk"}), 2);
  EXPECT_EQ(errors(), std::vector<std::string>{"Error 115: Cannot create file.  File b:talk.pif"});
  EXPECT_EQ(printer.bytes, "");  // the printer is not the fallback
  EXPECT_EQ(dir.read("talk.pre"), Talk);
}

TEST_F(FaultRun, AFontDriveThatIsNotThere) {
  // Fonts on drive X:, which names a folder that does not exist.
  dir.write("lfconf.dat", ".qq 1\r\n.qg c\r\n.qf c24\r\n.qd x b\r\n");
  ::setenv("LUMAFOIL_DRIVE_X", (dir.path() + "/gone").c_str(), 1);
  ::unsetenv("LUMAFOIL_APPEND");
  // Printing asks for the disk; with no keys left the run ends there.
  EXPECT_EQ(run({"talk"}), 2);
  EXPECT_NE(console.text.find("\r\nFont file x:c24.key not found.\r\n"), std::string::npos) << console.text;
  EXPECT_EQ(errors(), std::vector<std::string>{});
  // A show cannot ask: it stops with 127 and the file name.
  {
    test::MemoryDisplay display;
    EXPECT_EQ(run({"talk", "/screen"}), 2);
  }
  EXPECT_EQ(errors(), std::vector<std::string>{"Error 127: File not found.  File x:c24.key"});
  ::unsetenv("LUMAFOIL_DRIVE_X");
}

TEST_F(FaultRun, EveryHeapBudgetEndsWithTheWholePrintOrANotEnoughMemoryStop) {
  ASSERT_EQ(run({"talk"}), 0);
  const std::string whole = printer.bytes;
  // From nothing to more than the run needs (about 39000 bytes), in steps
  // small beside every block, so that each place memory is taken sees a
  // budget that runs out there: the object and band buffers, a font's index
  // and glyphs with fonts released to make room, the file buffer probe.
  int stopped = 0, printed = 0;
  for (long budget = 0; budget <= 60000; budget += 250) {
    ::setenv("LUMAFOIL_HEAP", std::to_string(budget).c_str(), 1);
    int status = run({"talk"});
    if (status == 0) {
      ++printed;
      EXPECT_EQ(printer.bytes, whole) << budget;  // less memory changes nothing on paper
      continue;
    }
    ++stopped;
    EXPECT_EQ(status, 2) << budget;
    std::vector<std::string> e = errors();
    ASSERT_EQ(e.size(), 1u) << budget << console.text;
    EXPECT_NE(e[0].find("Not enough memory."), std::string::npos) << budget << ": " << e[0];
  }
  EXPECT_GT(stopped, 0);
  EXPECT_GT(printed, 0);
}

}  // namespace
}  // namespace lf
