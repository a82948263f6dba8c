// A screen show of the shipped 100-page deck, in process: each page composed
// and drawn band by band into display memory (the in-memory display of the
// tests, so no window or PNG costs are counted), with the keys already
// spent so that waits return at once and a clock that never runs. Reports
// the time per page; the preview (the whole page drawn as one scaled band)
// is measured beside it.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/console.h"
#include "print/run_loop.h"
#include "tests/support/manual_clock.h"
#include "tests/support/memory_display.h"
#include "tests/support/scripted_keys.h"

namespace {

class NullConsole : public lf::Console {
 public:
  void write(std::string_view, int) override {}
};

constexpr int DeckPages = 100;

void BM_ShowDeck(benchmark::State& state) {
  const bool preview = state.range(0) != 0;
  char tmpl[] = "/tmp/lumafoil-bench-XXXXXX";
  std::string dir = ::mkdtemp(tmpl);
  std::ofstream(dir + "/lfconf.dat") << ".qq 1\n.qg c\n.qf c40\n.qd b\n";
  char cwd[4096];
  std::string old = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  if (::chdir(dir.c_str()) != 0) state.SkipWithError("no temporary folder");
  ::setenv("LUMAFOIL_APPEND", LUMAFOIL_FONT_DIR ":" LUMAFOIL_EXAMPLES_DIR, 1);
  NullConsole quiet;
  lf::set_console(&quiet);
  lf::test::ManualClock clock;
  const char* argv[] = {"lfprint", "deck100", preview ? "/screen/preview" : "/screen"};
  std::size_t waits = 0;
  for (auto _ : state) {
    lf::test::ScriptedKeys keys;  // none: the show makes one pass
    lf::test::MemoryDisplay display;
    int status = lf::run_print(3, argv);
    if (status != 0) state.SkipWithError("lfprint stopped");
    // Frames: the waits (one a page in the preview) and the scroll steps.
    // The copies of the screen the display keeps at each wait are the
    // tests' record, not the show's work, and are dropped untimed.
    state.PauseTiming();
    waits = display.waits.size() + static_cast<std::size_t>(display.scroll_frames);
    display.waits.clear();
    state.ResumeTiming();
  }
  lf::set_console(nullptr);
  state.counters["pages_per_second"] =
      benchmark::Counter(static_cast<double>(DeckPages) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["frames_per_pass"] = static_cast<double>(waits);
  state.counters["time_per_page"] = benchmark::Counter(static_cast<double>(DeckPages) * state.iterations(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (::chdir(old.c_str()) != 0) state.SkipWithError("cannot return");
  std::filesystem::remove_all(dir);
}
// 0: the show, 1: the preview.
BENCHMARK(BM_ShowDeck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
