#include "tools/lffont/shipped_set.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/lffont/font_files.h"
#include "tools/lffont/font_sources.h"
#include "tools/lffont/overhang.h"

namespace lf {

const ShippedFont ShippedFontTable[26] = {
    {"c24", "C059-Roman", 24, false},         {"c24i", "C059-Italic", 24, false},
    {"p24", "P052-Roman", 24, false},         {"p24i", "P052-Italic", 24, false},
    {"m24", "NimbusSans-Regular", 24, false}, {"m24i", "NimbusSans-Italic", 24, false},
    {"m18", "NimbusSans-Regular", 18, false}, {"m18i", "NimbusSans-Italic", 18, false},
    {"s24", "Z003-MediumItalic", 24, false},  {"symbol", "StandardSymbolsPS", 24, true},
    {"c40", "C059-Roman", 40, false},         {"c40i", "C059-Italic", 40, false},
    {"p40", "P052-Roman", 40, false},         {"p40i", "P052-Italic", 40, false},
    {"m40", "NimbusSans-Regular", 40, false}, {"m40i", "NimbusSans-Italic", 40, false},
    {"m75", "NimbusSans-Regular", 75, false}, {"m75i", "NimbusSans-Italic", 75, false},
    {"s40", "Z003-MediumItalic", 40, false},  {"c60", "C059-Roman", 60, false},
    {"c60i", "C059-Italic", 60, false},       {"p60", "P052-Roman", 60, false},
    {"p60i", "P052-Italic", 60, false},       {"m60", "NimbusSans-Regular", 60, false},
    {"m60i", "NimbusSans-Italic", 60, false}, {"s60", "Z003-MediumItalic", 60, false},
};

namespace {

// One font of a set: the size of its glyph data, or why it failed.
struct Built {
  bool ok = false;
  long bytes = 0;
  std::string error;
};

// Builds font `f` for `r`; writes it into `folder` unless that is empty.
// `namesake` is the size of the font at NamesakeDpiX by NamesakeDpiY:
// measured and set here when 0.
Built build_one(const ShippedFont& f, Resolution r, const std::string& urw_folder, const std::string& folder,
                long& namesake) {
  OutlineOptions o;
  o.source = urw_folder + "/" + f.source + ".t1";
  o.size_at_72 = f.size;
  o.namesake_size = namesake;
  o.cell_height = cell_rows(f.size, r.dpi_y);
  o.dpi_x = r.dpi_x;
  o.dpi_y = r.dpi_y;
  o.font_encoding = f.font_map;
  const std::string base = folder + "/" + f.name;
  SourceFont font;
  FontFiles files;
  Built b;
  bool ok = read_outline_font(o, font, b.error);
  if (ok) {
    namesake = font.namesake_size;
    keep_left_overhang(font);
  }
  ok = ok && make_font_files(font, files, b.error) && (folder.empty() || write_font_files(files, base, b.error));
  if (!ok) {
    b.error = (folder.empty() ? std::string(f.name) : base) + ": " + b.error;
    return b;
  }
  b.ok = true;
  b.bytes = static_cast<long>(files.bdy.size());
  return b;
}

// Runs job(0) .. job(count - 1) on the machine's processors.
template <typename Job>
void run_side_by_side(std::size_t count, const Job& job) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < count;) job(i);
  };
  const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, count);
  std::vector<std::thread> threads;
  try {
    for (std::size_t t = 1; t < workers; ++t) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones there are do all the work.
  }
  work();
  for (std::thread& t : threads) t.join();
}

}  // namespace

std::string set_folder_name(Resolution r) { return std::to_string(r.dpi_x) + "x" + std::to_string(r.dpi_y); }

bool build_shipped_sets(const std::vector<Resolution>& sets, const std::string& urw_folder, const std::string& folder,
                        std::ostream& out, std::string& error) {
  constexpr std::size_t fonts = std::size(ShippedFontTable);
  const Resolution namesake{NamesakeDpiX, NamesakeDpiY};
  // built[s * fonts + i]: font i of sets[s]. The namesake's sizes are
  // measured once per font, by building the namesakes first (kept when they
  // are one of the sets), and every other set starts from them.
  std::vector<Built> built(sets.size() * fonts), namesakes(fonts);
  std::vector<long> sizes(fonts, 0);
  std::size_t namesake_set = sets.size();
  for (std::size_t s = 0; s < sets.size(); ++s) {
    std::error_code ec;
    std::filesystem::create_directories(folder + "/" + set_folder_name(sets[s]), ec);
    if (ec) {
      error = "cannot make the folder " + folder + "/" + set_folder_name(sets[s]) + ": " + ec.message();
      return false;
    }
    if (sets[s].dpi_x == namesake.dpi_x && sets[s].dpi_y == namesake.dpi_y) namesake_set = s;
  }
  auto failed = [&](const std::vector<Built>& v) {
    for (const Built& b : v)
      if (!b.ok) {
        error = b.error;
        return true;
      }
    return false;
  };
  const std::string namesake_folder =
      namesake_set < sets.size() ? folder + "/" + set_folder_name(namesake) : std::string();
  run_side_by_side(fonts, [&](std::size_t i) {
    namesakes[i] = build_one(ShippedFontTable[i], namesake, urw_folder, namesake_folder, sizes[i]);
  });
  if (failed(namesakes)) return false;
  run_side_by_side(built.size(), [&](std::size_t job) {
    std::size_t s = job / fonts, i = job % fonts;
    long size = sizes[i];
    built[job] = s == namesake_set ? namesakes[i]
                                   : build_one(ShippedFontTable[i], sets[s], urw_folder,
                                               folder + "/" + set_folder_name(sets[s]), size);
  });
  if (failed(built)) return false;
  for (std::size_t s = 0; s < sets.size(); ++s) {
    long bytes = 0;
    for (std::size_t i = 0; i < fonts; ++i) bytes += built[s * fonts + i].bytes;
    out << folder << "/" << set_folder_name(sets[s]) << ": " << fonts << " fonts for " << sets[s].dpi_x << " by "
        << sets[s].dpi_y << " dots per inch, " << bytes << " bytes of glyph data\n";
  }
  return true;
}

}  // namespace lf
