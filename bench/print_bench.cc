// lfprint on the shipped 100-page deck, in process: composing, rendering and
// driving one printer model into a print image file. Reports pages per
// second and the process's peak resident memory; the console output is
// dropped.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/console.h"
#include "print/run_loop.h"

namespace {

class NullConsole : public lf::Console {
 public:
  void write(std::string_view, int) override {}
};

constexpr int DeckPages = 100;

void BM_PrintDeck(benchmark::State& state) {
  int model = static_cast<int>(state.range(0));
  char tmpl[] = "/tmp/lumafoil-bench-XXXXXX";
  std::string dir = ::mkdtemp(tmpl);
  std::ofstream(dir + "/lfconf.dat") << ".qq " << model << "\n.qf c40\n.qd b\n";
  char cwd[4096];
  std::string old = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  if (::chdir(dir.c_str()) != 0) state.SkipWithError("no temporary folder");
  ::setenv("LUMAFOIL_APPEND", LUMAFOIL_FONT_DIR ":" LUMAFOIL_EXAMPLES_DIR, 1);
  NullConsole quiet;
  lf::set_console(&quiet);
  const char* argv[] = {"lfprint", "deck100", "/output:deck.pif"};
  for (auto _ : state) {
    int status = lf::run_print(3, argv);
    if (status != 0) state.SkipWithError("lfprint stopped");
  }
  lf::set_console(nullptr);
  state.counters["pages_per_second"] =
      benchmark::Counter(static_cast<double>(DeckPages) * state.iterations(), benchmark::Counter::kIsRate);
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
  state.counters["pif_bytes"] = static_cast<double>(std::filesystem::file_size(dir + "/deck.pif"));
  if (::chdir(old.c_str()) != 0) state.SkipWithError("cannot return");
  std::filesystem::remove_all(dir);
}
// Epson 8-pin, IBM colour, the ink-jet, Sixel.
BENCHMARK(BM_PrintDeck)->Arg(1)->Arg(27)->Arg(20)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
