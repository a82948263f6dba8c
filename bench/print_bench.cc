// lfprint on the shipped 100-page deck, in process: composing, rendering and
// driving one printer model into a print image file. Reports, in one run,
// pages and bytes per second, the write floor (the time merely to write the
// same bytes into a file beside it, as `dd bs=64k` does) and how many times
// that floor a deck takes, and the process's peak resident memory; the
// console output is dropped. A second benchmark prints long decks made of
// the 100 pages again and again, to show that the time per page stays the
// same however long the deck is.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "print/run_loop.h"

namespace {

class NullConsole : public lf::Console {
 public:
  void write(std::string_view, int) override {}
};

constexpr int DeckPages = 100;
using Clock = std::chrono::steady_clock;

// A temporary folder with an lfconf.dat for `model`, entered while it lives.
class BenchFolder {
 public:
  explicit BenchFolder(int model) {
    char tmpl[] = "/tmp/lumafoil-bench-XXXXXX";
    path = ::mkdtemp(tmpl);
    std::ofstream(path + "/lfconf.dat") << ".qq " << model << "\n.qf c40\n.qd b\n";
    char cwd[4096];
    old_ = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    entered = ::chdir(path.c_str()) == 0;
    ::setenv("LUMAFOIL_APPEND", LUMAFOIL_FONT_DIR ":" LUMAFOIL_EXAMPLES_DIR, 1);
    lf::set_console(&quiet_);
  }
  ~BenchFolder() {
    lf::set_console(nullptr);
    if (::chdir(old_.c_str()) != 0) std::abort();
    std::filesystem::remove_all(path);
  }
  std::string path;
  bool entered = false;

 private:
  std::string old_;
  NullConsole quiet_;
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The median time, in seconds, of writing `bytes` into a new file in 64 KB
// writes and closing it: what merely putting the bytes on disk costs.
double write_floor(const std::string& bytes, const std::string& file) {
  std::vector<double> times;
  for (int round = 0; round < 15; ++round) {
    auto start = Clock::now();
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 0;
    for (std::size_t at = 0; at < bytes.size();) {
      ssize_t n = ::write(fd, bytes.data() + at, std::min<std::size_t>(65536, bytes.size() - at));
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::close(fd);
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

long peak_rss_kb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_PrintDeck(benchmark::State& state) {
  BenchFolder folder(static_cast<int>(state.range(0)));
  if (!folder.entered) state.SkipWithError("no temporary folder");
  const char* argv[] = {"lfprint", "deck100", "/output:deck.pif"};
  double seconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    int status = lf::run_print(3, argv);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    if (status != 0) state.SkipWithError("lfprint stopped");
  }
  const std::string image = read_file(folder.path + "/deck.pif");
  const double per_deck = seconds / static_cast<double>(state.iterations());
  const double floor = write_floor(image, folder.path + "/floor.bin");
  state.counters["pages_per_second"] =
      benchmark::Counter(static_cast<double>(DeckPages) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["bytes_per_second"] =
      benchmark::Counter(static_cast<double>(image.size()) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["pif_bytes"] = static_cast<double>(image.size());
  state.counters["floor_ms"] = floor * 1000;
  state.counters["times_floor"] = floor > 0 ? per_deck / floor : 0;
  state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}
// Epson 8-pin, IBM colour, the ink-jet, Sixel.
BENCHMARK(BM_PrintDeck)->Arg(1)->Arg(27)->Arg(20)->Arg(16)->Unit(benchmark::kMillisecond);

// The deck's pages repeated into a deck of `pages` pages, model 1, printed
// into a print image on /dev/null (a long deck's image would only measure the
// disk). pages_per_second should not fall as the deck grows.
void BM_PrintLongDeck(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  BenchFolder folder(1);
  if (!folder.entered) state.SkipWithError("no temporary folder");
  const std::string deck = read_file(std::string(LUMAFOIL_EXAMPLES_DIR) + "/deck100.pre");
  {
    std::ofstream out(folder.path + "/long.pre", std::ios::binary);
    for (int copy = 0; copy < pages / DeckPages; ++copy) out << deck;
  }
  std::filesystem::create_symlink("/dev/null", folder.path + "/long.pif");
  const char* argv[] = {"lfprint", "long", "/output:long.pif"};
  for (auto _ : state) {
    if (lf::run_print(3, argv) != 0) state.SkipWithError("lfprint stopped");
  }
  state.counters["pages_per_second"] =
      benchmark::Counter(static_cast<double>(pages) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}
BENCHMARK(BM_PrintLongDeck)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
