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

// Builds font `f` for `r`; writes it into `folder` unless that is empty,
// naming it in a failure as in `shown`, the folder it is built for.
// `namesake` is the font at NamesakeDpiX by NamesakeDpiY: built and set
// here when empty.
Built build_one(const ShippedFont& f, Resolution r, const std::string& urw_folder, const std::string& folder,
                const std::string& shown, Namesake& namesake) {
  OutlineOptions o;
  o.source = urw_folder + "/" + f.source + ".t1";
  o.size_at_72 = f.size;
  o.namesake_size = namesake.as_read.namesake_size;
  o.namesake = namesake.as_read.glyphs.empty() ? nullptr : &namesake;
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
    if (namesake.as_read.glyphs.empty()) namesake = namesake_of(font);  // the namesake itself, as read
    keep_left_overhang(font);
  }
  ok = ok && make_font_files(font, files, b.error) && (folder.empty() || write_font_files(files, base, b.error));
  if (!ok) {
    b.error = (folder.empty() ? std::string(f.name) : shown + "/" + f.name) + ": " + b.error;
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

namespace {

namespace fs = std::filesystem;

// A set's fonts are written into a folder of their own beside the set's
// folder and put in its place only once every font of every set was built:
// a build that fails part way leaves no new folder and every old set as it
// was, and the programs never read a set with some of its fonts missing.
struct SetFolder {
  fs::path target;   // folder/ACROSSxDOWN
  fs::path partial;  // folder/.ACROSSxDOWN.partial-N, the fonts as they are built
};

// A fresh folder beside `target` named for it with `what`: the first of
// .NAME.what-1, .NAME.what-2, ... that is not there yet.
bool fresh_folder_beside(const fs::path& target, const char* what, fs::path& made, std::string& error) {
  for (int n = 1; n < 10000; ++n) {
    fs::path p = target.parent_path() / ("." + target.filename().string() + "." + what + "-" + std::to_string(n));
    std::error_code ec;
    if (fs::create_directory(p, ec)) {
      made = p;
      return true;
    }
    if (ec) {
      error = "cannot make the folder " + p.string() + ": " + ec.message();
      return false;
    }
  }
  error = "cannot make a folder beside " + target.string() + ": too many left by other builds";
  return false;
}

// Puts a set's new folder in place of its old one. Files of the old folder
// that are not fonts of the set (the user's own) move into the new folder
// first; the old folder goes only after the new one took its name.
bool move_into_place(const SetFolder& set, std::string& error) {
  std::error_code ec;
  const fs::file_status old = fs::symlink_status(set.target, ec);
  if (!fs::exists(old)) {
    fs::rename(set.partial, set.target, ec);
    if (ec) error = "cannot move the fonts into " + set.target.string() + ": " + ec.message();
    return !ec;
  }
  if (!fs::is_directory(old)) {
    error = set.target.string() + " is there and is not a folder";
    return false;
  }
  for (const fs::directory_entry& e : fs::directory_iterator(set.target, ec)) {
    const fs::path in_new = set.partial / e.path().filename();
    if (fs::exists(fs::symlink_status(in_new))) continue;  // a font of the set: the new one replaces it
    fs::rename(e.path(), in_new, ec);
    if (ec) break;
  }
  fs::path retired;
  if (ec || !fresh_folder_beside(set.target, "old", retired, error)) {
    if (ec) error = "cannot move the files of " + set.target.string() + ": " + ec.message();
    return false;
  }
  fs::rename(set.target, retired / set.target.filename(), ec);
  if (!ec) fs::rename(set.partial, set.target, ec);
  if (ec) {
    error = "cannot move the fonts into " + set.target.string() + ": " + ec.message();
    return false;
  }
  fs::remove_all(retired, ec);
  return true;
}

}  // namespace

bool build_shipped_sets(const std::vector<Resolution>& sets, const std::string& urw_folder, const std::string& folder,
                        std::ostream& out, std::string& error) {
  constexpr std::size_t fonts = std::size(ShippedFontTable);
  const Resolution namesake{NamesakeDpiX, NamesakeDpiY};
  // built[s * fonts + i]: font i of sets[s]. The namesakes are built
  // first (kept when they are one of the sets): every other set takes their
  // sizes and widths.
  std::vector<Built> built(sets.size() * fonts), namesakes(fonts);
  std::vector<Namesake> namesake_fonts(fonts);
  std::size_t namesake_set = sets.size();
  // The folders made here, removed again when the build fails: the fonts
  // folder itself (and its parents) when it was not there, and each set's
  // partial folder.
  std::vector<fs::path> made;
  std::vector<SetFolder> folders(sets.size());
  auto fail = [&] {
    std::error_code ec;
    for (auto p = made.rbegin(); p != made.rend(); ++p) fs::remove_all(*p, ec);
    return false;
  };
  std::error_code ec;
  fs::path top = fs::absolute(folder.empty() ? "." : folder, ec).lexically_normal();
  if (!top.has_filename()) top = top.parent_path();  // "fonts/" as "fonts"
  std::error_code missing;                           // set by the look at a folder that is not there
  for (fs::path p = top; p.has_relative_path() && !fs::exists(fs::symlink_status(p, missing)); p = p.parent_path())
    made.insert(made.begin(), p);
  if (made.empty() && !fs::is_directory(top, ec)) {
    error = folder + " is not a folder";
    return false;
  }
  fs::create_directories(top, ec);
  if (ec) {
    error = "cannot make the folder " + folder + ": " + ec.message();
    return fail();
  }
  for (std::size_t s = 0; s < sets.size(); ++s) {
    folders[s].target = fs::path(folder) / set_folder_name(sets[s]);
    if (!fresh_folder_beside(folders[s].target, "partial", folders[s].partial, error)) return fail();
    made.push_back(folders[s].partial);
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
  const bool keep = namesake_set < sets.size();
  const std::string namesake_folder = keep ? folders[namesake_set].partial.string() : "";
  const std::string namesake_shown = keep ? folders[namesake_set].target.string() : "";
  run_side_by_side(fonts, [&](std::size_t i) {
    namesakes[i] =
        build_one(ShippedFontTable[i], namesake, urw_folder, namesake_folder, namesake_shown, namesake_fonts[i]);
  });
  if (failed(namesakes)) return fail();
  run_side_by_side(built.size(), [&](std::size_t job) {
    std::size_t s = job / fonts, i = job % fonts;
    Namesake& from = namesake_fonts[i];
    built[job] = s == namesake_set ? namesakes[i]
                                   : build_one(ShippedFontTable[i], sets[s], urw_folder, folders[s].partial.string(),
                                               folders[s].target.string(), from);
  });
  if (failed(built)) return fail();
  // Every font of every set is built: the sets go into place one by one.
  for (std::size_t s = 0; s < sets.size(); ++s) {
    if (!move_into_place(folders[s], error)) return fail();
    made.erase(std::find(made.begin(), made.end(), folders[s].partial));
  }
  for (std::size_t s = 0; s < sets.size(); ++s) {
    long bytes = 0;
    for (std::size_t i = 0; i < fonts; ++i) bytes += built[s * fonts + i].bytes;
    out << folder << "/" << set_folder_name(sets[s]) << ": " << fonts << " fonts for " << sets[s].dpi_x << " by "
        << sets[s].dpi_y << " dots per inch, " << bytes << " bytes of glyph data\n";
  }
  return true;
}

}  // namespace lf
