/*
 * Turns a command line into one of three jobs: printing an existing font as text, building a
 * shipped set for several resolutions, or building one font from one source. lffont_main reads the
 * arguments from left to right into a set of options, and the small parsers above it check each
 * value. A single build then passes through reading, moving overhanging ink, making the two files
 * in memory and writing them, with one ok flag and one error text carried along. The report is
 * printed only once both files are written.
 */
#include "tools/lffont/lffont_main.h"

#include <fstream>
#include <iterator>

#include "compose/font_format.h"
#include "platform/program_info.h"
#include "tools/lffont/font_files.h"
#include "tools/lffont/font_show.h"
#include "tools/lffont/font_sources.h"
#include "tools/lffont/overhang.h"
#include "tools/lffont/shipped_set.h"

namespace lf {
namespace {

// Goes to out with status 0 for --help, and to err with status 2 for an unknown option or a
// command line that fits none of the forms.
constexpr const char* Usage =
    "usage: lffont [--height DOTS | --size ROWS] [--dpi ACROSS[xDOWN]] [--afm FILE]\n"
    "              [--italic] [--map unicode|font] SOURCE OUTPUT\n"
    "       lffont --set ACROSSxDOWN[,ACROSSxDOWN...] [--from FOLDER] FONTS_FOLDER\n"
    "       lffont --show FONT\n"
    "       lffont --help | --version\n"
    "Builds OUTPUT.key and OUTPUT.bdy from SOURCE (Type 1 with its AFM, OpenType,\n"
    "TrueType, or BDF): a cell of DOTS rows at 120 by 72 dots per inch unless --dpi\n"
    "says otherwise (one number: the same across and down). --size gives the size\n"
    "as a font name does, the rows of the cell at 72 rows per inch, and makes the\n"
    "font that physical size at any --dpi. --italic slants the outlines, --map font\n"
    "takes codes 32..126 from the font's own encoding (symbol fonts). --set builds\n"
    "the 26 fonts Lumafoil ships for each resolution into FONTS_FOLDER/ACROSSxDOWN\n"
    "from the URW base 35 fonts in FOLDER (/usr/share/fonts/type1/urw-base35).\n"
    "--show prints the glyphs of FONT.key and FONT.bdy as text.\n";

// Only the letters of s are lowered, so tail must be given in lower case: FONT.KEY ends with
// ".key", but nothing ends with ".KEY".
bool ends_with(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char a = s[s.size() - tail.size() + i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != tail[i]) return false;
  }
  return true;
}

// Lets the user name either file of the pair, or neither: roman.key, roman.BDY and roman all give
// roman. One ending at most is taken off, so a.key.bdy gives a.key.
std::string font_base(std::string name) {
  if (ends_with(name, ".key") || ends_with(name, ".bdy")) name.resize(name.size() - 4);
  return name;
}

// An empty file is read successfully as no bytes; callers that need a certain length check it
// themselves.
bool read_file(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A whole decimal number in [lo, hi].
bool parse_number(const std::string& text, int lo, int hi, int& value) {
  // Six digits keep v at 999999 or less, so the sum below cannot overflow an int. Leading zeros
  // count towards the six.
  if (text.empty() || text.size() > 6) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  // Written only on success, so a refused text leaves the caller's value as it was.
  value = v;
  return true;
}

// "ACROSSxDOWN", or with `pair_only` false also one number for square dots.
bool parse_resolution(const std::string& text, bool pair_only, int& across, int& down) {
  std::size_t x = text.find('x');
  if (x == std::string::npos && pair_only) return false;
  // Without an x, the first substr takes the whole text and d copies it: 120 gives 120 by 120.
  // With a second x, as in 120x72x3, the rest is 72x3, which parse_number refuses.
  std::string a = text.substr(0, x), d = x == std::string::npos ? a : text.substr(x + 1);
  return parse_number(a, 0, 99999, across) && parse_number(d, 0, 99999, down);
}

// "1 dot", "2 dots".
std::string count(int n, const char* thing) { return std::to_string(n) + " " + thing + (n == 1 ? "" : "s"); }

int show(const std::string& name, std::ostream& out, std::ostream& err) {
  const std::string base = font_base(name);
  std::vector<uint8_t> key, bdy;
  if (!read_file(base + ".key", key)) {
    err << "lffont: cannot read " << base << ".key\n";
    return 1;
  }
  if (key.size() < static_cast<std::size_t>(FontIndexSize)) {
    err << "lffont: " << base << ".key is not a font index: it has " << key.size() << " bytes, not " << FontIndexSize
        << "\n";
    return 1;
  }
  // A longer index file is accepted, and show_font gets just its first FontIndexSize bytes.
  key.resize(FontIndexSize);
  if (!read_file(base + ".bdy", bdy)) {
    err << "lffont: cannot read " << base << ".bdy\n";
    return 1;
  }
  out << show_font(base, key, bdy);
  return 0;
}

}  // namespace

int lffont_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  OutlineOptions o;
  bool height_given = false;
  std::vector<Resolution> sets;
  std::string urw_folder = DefaultUrwFolder;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and moves i onto it, so the loop does not see it again.
    // It is taken whatever it looks like: --afm --italic names a file called --italic. The
    // reference a still means the option itself.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--show") {
      // value has moved i to the font name, so this demands that the name be the last argument.
      if (!value(v) || i + 1 != args.size()) {
        err << Usage;
        return 2;
      }
      return show(v, out, err);
    } else if (a == "--height") {
      if (!value(v) || !parse_number(v, 0, 99999, o.cell_height)) {
        err << "lffont: --height needs a number of dots\n";
        return 2;
      }
      height_given = true;
    } else if (a == "--size") {
      if (!value(v) || !parse_number(v, 0, 99999, o.size_at_72)) {
        err << "lffont: --size needs a number of rows at 72 rows per inch\n";
        return 2;
      }
    } else if (a == "--dpi") {
      if (!value(v) || !parse_resolution(v, false, o.dpi_x, o.dpi_y)) {
        err << "lffont: --dpi needs ACROSS or ACROSSxDOWN, for example 120x72\n";
        return 2;
      }
      // Checked apart from the parsing, so that a well-formed 99999x72 is told the permitted range
      // and not the syntax.
      if (!dpi_in_range(o.dpi_x) || !dpi_in_range(o.dpi_y)) {
        err << "lffont: --dpi " << v << " is out of range: the dots per inch must be " << MinDpi << " to " << MaxDpi
            << ", across and down\n";
        return 2;
      }
    } else if (a == "--set") {
      bool ok = value(v);
      // The <= makes an empty last item count: for "120x72," at reaches 7, the length of the text,
      // and the empty item is refused. Without a trailing comma, at ends one past the length and
      // the loop stops. Another --set adds to the same list.
      for (std::size_t at = 0; ok && at <= v.size();) {
        std::size_t comma = std::min(v.find(',', at), v.size());
        Resolution r;
        ok = parse_resolution(v.substr(at, comma - at), true, r.dpi_x, r.dpi_y) && dpi_in_range(r.dpi_x) &&
             dpi_in_range(r.dpi_y);
        bool again = false;  // a resolution named twice is built once
        for (Resolution s : sets) again = again || (s.dpi_x == r.dpi_x && s.dpi_y == r.dpi_y);
        if (!again) sets.push_back(r);
        at = comma + 1;
      }
      if (!ok) {
        err << "lffont: --set needs ACROSSxDOWN, or several with commas, for example 120x72,160x72, "
               "each 10 to 1200 dots per inch\n";
        return 2;
      }
    } else if (a == "--from") {
      if (!value(urw_folder)) {
        err << "lffont: --from needs a folder\n";
        return 2;
      }
    } else if (a == "--afm") {
      if (!value(o.afm)) {
        err << "lffont: --afm needs a file name\n";
        return 2;
      }
    } else if (a == "--italic") {
      o.italic = true;
    } else if (a == "--map") {
      if (!value(v) || (v != "unicode" && v != "font")) {
        err << "lffont: --map is unicode or font\n";
        return 2;
      }
      o.font_encoding = v == "font";
    } else if (a == "--help" || a == "-h") {
      out << Usage;
      return 0;
    } else if (a == "--version") {
      out << version_line("lffont");
      // A lone - lands here too; a file whose name starts with a dash has to be given with a path,
      // such as ./-name.
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      err << "lffont: unknown option " << a << "\n" << Usage;
      return 2;
    } else {
      files.push_back(a);
    }
  }
  if (!sets.empty()) {
    // The resolutions come from the list alone, and the one file argument is the folder to build
    // into, so a cell height or size has no place here.
    if (files.size() != 1 || height_given || o.size_at_72) {
      err << Usage;
      return 2;
    }
    std::string error;
    if (!build_shipped_sets(sets, urw_folder, files[0], out, error)) {
      err << "lffont: " << error << "\n";
      return 1;
    }
    return 0;
  }
  if (files.size() != 2 || (height_given && o.size_at_72)) {
    err << Usage;
    return 2;
  }
  // Converted only after all arguments are read, because --dpi may follow --size and the rows
  // depend on dpi_y. From here on the result is handled as a height that was given.
  if (o.size_at_72) {
    o.cell_height = cell_rows(o.size_at_72, o.dpi_y);
    height_given = true;
  }
  o.source = files[0];
  const std::string base = font_base(files[1]);

  SourceFont font;
  std::string error;
  bool ok;
  const bool bdf = ends_with(o.source, ".bdf");
  if (bdf) {
    ok = read_bdf_font(o.source, font, error);
    // A BDF font keeps its own cell, so a height is optional and serves as a check: asking for 20
    // rows of a 16-row font is an error, asking for 16 is not.
    if (ok && height_given && o.cell_height != font.cell_height) {
      error = o.source + " has a cell of " + std::to_string(font.cell_height) + " dots; a BDF font is not scaled to " +
              std::to_string(o.cell_height);
      ok = false;
    }
  } else if (!height_given) {
    err << "lffont: an outline font needs --height or --size\n";
    return 2;
  } else {
    ok = read_outline_font(o, font, error);
  }
  // A Type 1 outline has its pairs in an AFM; without one it sets every
  // pair at its plain advances, which the report says.
  const bool outline_without_pairs = ok && !bdf && font.kerning.empty() && !font.kerning_given;
  OverhangMoves moves;
  // Comes after the test for missing pairs, which must see the kerning as the source gave it,
  // since these moves are made up for by kerning pairs. It comes before make_font_files so that
  // the files hold the moved glyphs.
  if (ok) moves = keep_left_overhang(font);
  FontFiles built;
  if (ok) ok = make_font_files(font, built, error);
  // Each step runs only if the one before succeeded, so error still holds the message of the first
  // failure.
  if (ok) ok = write_font_files(built, base, error);
  if (!ok) {
    err << "lffont: " << error << "\n";
    return 1;
  }
  const KerningFit& k = built.kerning;
  out << base << ": cell height " << font.cell_height << ", ascent " << font.ascent << ", " << font.glyphs.size()
      << " glyphs, " << built.bdy.size() << " bytes of glyph data\n";
  if (moves.glyphs)
    out << base << ": " << count(moves.glyphs, "glyph") << " with ink left of the start moved right by up to "
        << count(moves.largest, "dot") << ", kerning pairs moving them back\n";
  // The last count lies outside the first: with 100 pairs, 90 exact and 5 more, 10 of the font's
  // pairs are off and 5 unkerned pairs get a value. The largest difference covers both kinds.
  out << base << ": kerning: " << k.pairs << " pairs, " << k.exact
      << " given exactly by the 26 classes, largest difference " << k.worst << " dots, " << k.spurious
      << " more pairs kerned by the classes\n";
  if (outline_without_pairs)
    out << base << ": " << o.source
        << " gives no kerning pairs (a Type 1 font has them in its AFM file: beside it, or --afm FILE)\n";
  return 0;
}

}  // namespace lf
