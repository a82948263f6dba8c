// lffont on the shipped set: the 26 fonts of the editor's font menu built
// from the URW outline fonts into a temporary folder, one by one for the
// default printer, and every printer resolution's set as the build makes
// them. Reports the time for the whole of each.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lffont/lffont_main.h"

namespace {

struct ShippedFont {
  const char* name;
  const char* source;
  const char* height;
  bool symbol_map;
};

// As tools/CMakeLists.txt builds them.
constexpr ShippedFont Shipped[] = {
    {"c24", "C059-Roman", "24", false},         {"c24i", "C059-Italic", "24", false},
    {"p24", "P052-Roman", "24", false},         {"p24i", "P052-Italic", "24", false},
    {"m24", "NimbusSans-Regular", "24", false}, {"m24i", "NimbusSans-Italic", "24", false},
    {"m18", "NimbusSans-Regular", "18", false}, {"m18i", "NimbusSans-Italic", "18", false},
    {"s24", "Z003-MediumItalic", "24", false},  {"symbol", "StandardSymbolsPS", "24", true},
    {"c40", "C059-Roman", "40", false},         {"c40i", "C059-Italic", "40", false},
    {"p40", "P052-Roman", "40", false},         {"p40i", "P052-Italic", "40", false},
    {"m40", "NimbusSans-Regular", "40", false}, {"m40i", "NimbusSans-Italic", "40", false},
    {"m75", "NimbusSans-Regular", "75", false}, {"m75i", "NimbusSans-Italic", "75", false},
    {"s40", "Z003-MediumItalic", "40", false},  {"c60", "C059-Roman", "60", false},
    {"c60i", "C059-Italic", "60", false},       {"p60", "P052-Roman", "60", false},
    {"p60i", "P052-Italic", "60", false},       {"m60", "NimbusSans-Regular", "60", false},
    {"m60i", "NimbusSans-Italic", "60", false}, {"s60", "Z003-MediumItalic", "60", false},
};

void BM_BuildShippedFonts(benchmark::State& state) {
  char tmpl[] = "/tmp/lumafoil-bench-XXXXXX";
  std::string dir = ::mkdtemp(tmpl);
  for (auto _ : state) {
    for (const ShippedFont& f : Shipped) {
      std::vector<std::string> args = {"--height", f.height};
      if (f.symbol_map) args.insert(args.end(), {"--map", "font"});
      args.push_back(std::string(LUMAFOIL_URW_DIR) + "/" + f.source + ".t1");
      args.push_back(dir + "/" + f.name);
      std::ostringstream out, err;
      if (lf::lffont_main(args, out, err) != 0) state.SkipWithError(err.str().c_str());
    }
  }
  state.counters["fonts"] = static_cast<double>(std::size(Shipped));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BuildShippedFonts)->Unit(benchmark::kMillisecond);

// What the build runs: every set of the printer table's eleven
// resolutions, 286 fonts, built side by side by lffont --set.
void BM_BuildEverySet(benchmark::State& state) {
  char tmpl[] = "/tmp/lumafoil-bench-XXXXXX";
  std::string dir = ::mkdtemp(tmpl);
  for (auto _ : state) {
    std::ostringstream out, err;
    if (lf::lffont_main({"--set", "120x72,160x72,84x84,144x72,103x72,72x72,180x72,132x72,100x72,120x60,140x84",
                         "--from", LUMAFOIL_URW_DIR, dir},
                        out, err) != 0)
      state.SkipWithError(err.str().c_str());
  }
  state.counters["fonts"] = 286;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BuildEverySet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
