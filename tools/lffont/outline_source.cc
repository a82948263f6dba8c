// Outline fonts through FreeType: one-bit rendering with the font's hints at
// a resolution that may differ across and down (120 by 72 on the default
// printer), so the cell and the glyphs come out in printer dots.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "tools/lffont/font_sources.h"
#include "tools/lffont/glyph_widths.h"
#include "tools/lffont/gpos_kerning.h"
#include "tools/lffont/kerning_classes.h"
#include "tools/lffont/overhang.h"

namespace lf {
namespace {

struct Library {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  ~Library() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

struct Rendered {
  GlyphBitmap bitmap;  // top relative to the baseline (rows above it, negated)
  int above = 0;       // rows above the baseline
  int below = 0;       // rows below it
  bool ink = false;
};

bool render(FT_Face face, FT_UInt glyph, Rendered& out) {
  if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO)) return false;
  FT_GlyphSlot slot = face->glyph;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) return false;
  const FT_Bitmap& bm = slot->bitmap;
  GlyphBitmap& g = out.bitmap;
  g = GlyphBitmap{};
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  g.left = slot->bitmap_left;
  g.top = -slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.ink.assign(static_cast<std::size_t>(g.width * g.height), 0);
  out.ink = false;
  for (int r = 0; r < g.height; ++r) {
    const unsigned char* row = bm.buffer + static_cast<long>(r) * bm.pitch;
    for (int c = 0; c < g.width; ++c)
      if (row[c >> 3] & (0x80 >> (c & 7))) {
        g.ink[static_cast<std::size_t>(r * g.width + c)] = 1;
        out.ink = true;
      }
  }
  out.above = slot->bitmap_top;
  out.below = g.height - slot->bitmap_top;
  return true;
}

// A size in 1/64 point, across and down: the same both ways but where the
// rows of a resolution are matched to the font's rows at 72 rows per inch.
struct Size {
  long across = 0, down = 0;
};

bool set_size(FT_Face face, Size size, int dpi_x, int dpi_y) {
  return FT_Set_Char_Size(face, size.across, size.down, static_cast<FT_UInt>(dpi_x), static_cast<FT_UInt>(dpi_y)) == 0;
}

// Rows the inked glyphs need above and below the baseline at a size.
// The rows a glyph's ink takes above and below the baseline at the face's
// size, without keeping its bitmap; false when FreeType cannot render it.
bool ink_rows(FT_Face face, FT_UInt glyph, bool& inked, int& above, int& below) {
  if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO)) return false;
  FT_GlyphSlot slot = face->glyph;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) return false;
  const FT_Bitmap& bm = slot->bitmap;
  inked = false;
  for (unsigned r = 0; r < bm.rows && !inked; ++r) {
    const unsigned char* row = bm.buffer + static_cast<long>(r) * bm.pitch;
    for (unsigned c = 0; c < bm.width && !inked; ++c) inked = row[c >> 3] & (0x80 >> (c & 7));
  }
  above = slot->bitmap_top;
  below = static_cast<int>(bm.rows) - slot->bitmap_top;
  return true;
}

// Rows the inked glyphs need above and below the baseline at a size. With
// `limit`, it stops as soon as they need more than that many rows.
bool extent(FT_Face face, const std::vector<FT_UInt>& glyphs, Size size, int dpi_x, int dpi_y, int& above, int& below,
            int limit = 0) {
  if (!set_size(face, size, dpi_x, dpi_y)) return false;
  above = below = 0;
  for (FT_UInt gi : glyphs) {
    bool inked = false;
    int a = 0, b = 0;
    if (!ink_rows(face, gi, inked, a, b)) return false;
    if (!inked) continue;
    above = std::max(above, a);
    below = std::max(below, b);
    if (limit && above + below > limit) break;
  }
  return true;
}

// The largest size in [1, hi], in 1/64 point, whose inked glyphs fit `rows`
// dot rows; `vary` says which way the size changes while `fixed` holds the
// other. Bisection: hinting makes the rows of a size grow in steps, not
// evenly, so this is the size the steps lead to, the same every time.
enum class Vary { both, down };
bool largest_fit(FT_Face face, const std::vector<FT_UInt>& glyphs, int dpi_x, int dpi_y, int rows, long hi, Vary vary,
                 long fixed, long& found) {
  auto at = [&](long v) { return vary == Vary::both ? Size{v, v} : Size{fixed, v}; };
  long lo = 1;
  int above = 0, below = 0;
  while (lo < hi) {
    long mid = (lo + hi + 1) / 2;
    if (!extent(face, glyphs, at(mid), dpi_x, dpi_y, above, below, rows)) return false;
    if (above + below <= rows)
      lo = mid;
    else
      hi = mid - 1;
  }
  found = lo;
  return true;
}

// How tall text set in a font looks, in dot rows: a line of capitals,
// ascenders, x-height letters and round letters; the same with a
// descender; the x-height; the capitals.
struct TextRows {
  int line = 0, line_descending = 0, x_height = 0, capitals = 0;
};

// The heights of TextRows at a size; `code_base` is added to the codes as
// for the font's map. A letter the font lacks counts as no ink.
bool text_rows(FT_Face face, uint32_t code_base, Size size, int dpi_x, int dpi_y, TextRows& rows) {
  if (!set_size(face, size, dpi_x, dpi_y)) return false;
  auto ink = [&](char c, int& above, int& below) {
    bool inked = false;
    FT_UInt gi = FT_Get_Char_Index(face, code_base + static_cast<unsigned char>(c));
    if (!gi || !ink_rows(face, gi, inked, above, below) || !inked) above = below = 0;
  };
  int top = 0, bottom = 0, above = 0, below = 0;
  for (char c : {'H', 'd', 'x', 'o'}) {
    ink(c, above, below);
    if (c == 'H') rows.capitals = above;
    if (c == 'x') rows.x_height = above;
    top = std::max(top, above);
    bottom = std::max(bottom, below);
  }
  rows.line = top + bottom;
  ink('p', above, below);
  rows.line_descending = std::max(top, above) + std::max(bottom, below);
  return true;
}

// How far `got` is from `want` scaled from 72 rows per inch to `dpi_y`, in
// 1/72 row. The heights of whole lines count twice: they are what a reader
// measures on the page.
long text_rows_error(const TextRows& got, const TextRows& want, int dpi_y) {
  auto off = [&](int g, int w) { return std::labs(g * 72L - static_cast<long>(w) * dpi_y); };
  return 2 * (off(got.line, want.line) + off(got.line_descending, want.line_descending)) +
         off(got.x_height, want.x_height) + off(got.capitals, want.capitals);
}

// An upper bound for the size of a cell of `rows` at `dpi_y` (four times
// the size whose em is the cell).
long largest_size(int rows, int dpi_y) { return static_cast<long>(rows) * 64 * 4 * 72 / dpi_y; }

// The size of a font of size_at_72: its namesake's, the largest whose glyphs
// fit the cell at 120 by 72 dots per inch (o.namesake_size when known). At
// another resolution the size across is the namesake's (the glyphs are drawn
// as wide in inches; their advances are the namesake's, set afterwards). At
// 72 rows per inch the size down is the namesake's too, which gives every
// glyph the namesake's rows. At other rows per inch it is the one whose
// capitals and x-height are within a dot of the namesake's in inches and
// whose lines of text, x-height and capitals are nearest them, among those
// whose glyphs fit this cell. Hinting moves the rows in whole dots at a few
// sizes only, so the candidates down are steps of 1/1024 of the size within
// 1/8 of it; ties go to the one nearest the namesake's size.
bool namesake_size(FT_Face face, const std::vector<FT_UInt>& glyphs, uint32_t code_base, const OutlineOptions& o,
                   Size& size, long& namesake) {
  long p = o.namesake_size;
  if (p <= 0 && !largest_fit(face, glyphs, NamesakeDpiX, NamesakeDpiY, o.size_at_72,
                             largest_size(o.size_at_72, NamesakeDpiY), Vary::both, 0, p))
    return false;
  namesake = p;
  size = Size{p, p};
  if (o.dpi_y == NamesakeDpiY) return true;

  // A candidate with capitals or x-height more than a dot off comes after
  // every one that has both within a dot, and among those one with its lines
  // of text more than a dot off after the ones within.
  constexpr long FarFromTheNamesake = 1L << 40;
  TextRows want, got;
  if (!text_rows(face, code_base, Size{p, p}, NamesakeDpiX, NamesakeDpiY, want)) return false;
  struct Candidate {
    long down, miss;
  };
  std::vector<Candidate> candidates;
  for (long down = p - p / 8; down <= p + p / 8; down += std::max(1L, p / 1024)) {
    if (!text_rows(face, code_base, Size{size.across, down}, o.dpi_x, o.dpi_y, got)) return false;
    auto far = [&](int g, int w) { return std::labs(g * 72L - static_cast<long>(w) * o.dpi_y) > 72 ? 1L : 0L; };
    const long far_count = 4 * (far(got.capitals, want.capitals) + far(got.x_height, want.x_height)) +
                           far(got.line, want.line) + far(got.line_descending, want.line_descending);
    candidates.push_back({down, text_rows_error(got, want, o.dpi_y) + far_count * FarFromTheNamesake});
  }
  std::stable_sort(candidates.begin(), candidates.end(), [p](const Candidate& a, const Candidate& b) {
    return a.miss != b.miss ? a.miss < b.miss : std::labs(a.down - p) < std::labs(b.down - p);
  });
  for (const Candidate& c : candidates) {
    int above = 0, below = 0;
    if (!extent(face, glyphs, Size{size.across, c.down}, o.dpi_x, o.dpi_y, above, below, o.cell_height)) return false;
    if (above + below <= o.cell_height) {
      size.down = c.down;
      return true;
    }
  }
  // No candidate fits the cell: the largest size down that does.
  return largest_fit(face, glyphs, o.dpi_x, o.dpi_y, o.cell_height, p, Vary::down, size.across, size.down);
}

}  // namespace

namespace {

// The first and last cell rows of a glyph with ink; false when it has none.
bool inked_rows(const GlyphBitmap& g, int& first, int& last) {
  first = last = 0;
  bool any = false;
  for (int r = 0; r < g.height; ++r)
    for (int c = 0; c < g.width; ++c)
      if (g.at(c, r)) {
        if (!any) first = g.top + r;
        last = g.top + r;
        any = true;
        break;
      }
  return any;
}

// Gives glyph `g`, drawn at the namesake's rows per inch but other dots
// across, the namesake's first and last rows of ink. Where the dots across
// fall elsewhere a point or the end of a hairline can reach one row more
// or less: a row beyond the namesake's is left out, and a row the namesake
// has and `g` lacks gets the namesake's dots of it at their place across.
void match_rows(GlyphBitmap& g, const GlyphBitmap& namesake, int dpi_x) {
  int first = 0, last = 0, want_first = 0, want_last = 0;
  if (!inked_rows(namesake, want_first, want_last) || !inked_rows(g, first, last)) return;
  if (first == want_first && last == want_last) return;
  // The namesake's dots of row `row`, as columns of g's dots from g.left.
  auto dots_of = [&](int row) {
    std::vector<int> cols;
    const int r = row - namesake.top;
    for (int c = 0; c < namesake.width; ++c)
      if (namesake.at(c, r)) {
        const double centre = (namesake.left + c + 0.5) * dpi_x / NamesakeDpiX;
        cols.push_back(static_cast<int>(std::floor(centre)) - g.left);
      }
    return cols;
  };
  std::vector<std::pair<int, std::vector<int>>> added;  // cell row, columns from g.left
  for (int row = want_first; row < first; ++row) added.push_back({row, dots_of(row)});
  for (int row = last + 1; row <= want_last; ++row) added.push_back({row, dots_of(row)});
  int left = 0, right = g.width, top = std::min(g.top, want_first), bottom = std::max(g.top + g.height, want_last + 1);
  for (const auto& [row, cols] : added)
    for (int c : cols) {
      left = std::min(left, c);
      right = std::max(right, c + 1);
    }
  GlyphBitmap out = g;
  out.left = g.left + left;
  out.top = top;
  out.width = right - left;
  out.height = bottom - top;
  out.ink.assign(static_cast<std::size_t>(out.width * out.height), 0);
  auto set = [&](int col, int row) { out.ink[static_cast<std::size_t>((row - top) * out.width + (col - left))] = 1; };
  for (int r = 0; r < g.height; ++r) {
    const int row = g.top + r;
    if (row < want_first || row > want_last) continue;
    for (int c = 0; c < g.width; ++c)
      if (g.at(c, r)) set(c, row);
  }
  for (const auto& [row, cols] : added)
    for (int c : cols) set(c, row);
  g = std::move(out);
}

// Gives `font`, built of size_at_72 at another resolution across than its
// namesake's, the namesake's advances and kerning in inches as its files
// have them: the advances and the kerning classes' values rounded together
// (spread_widths), the namesake's kerning classes, and each glyph moved by
// half of what its width changed so that it keeps its place between its
// neighbours. A glyph with ink left of its start is given the advance that
// the move of that ink (keep_left_overhang, after this) makes the chosen one.
bool take_namesake_widths(const OutlineOptions& o, SourceFont& font, std::string& error) {
  Namesake built;
  const Namesake* namesake = o.namesake;
  if (!namesake) {
    OutlineOptions n = o;
    n.dpi_x = NamesakeDpiX;
    n.dpi_y = NamesakeDpiY;
    n.cell_height = cell_rows(o.size_at_72, NamesakeDpiY);
    n.namesake_size = font.namesake_size;
    SourceFont read;
    if (!read_outline_font(n, read, error)) return false;
    built = namesake_of(read);
    namesake = &built;
  }
  const SourceFont& from = namesake->as_read;
  if (from.glyphs.size() != font.glyphs.size() || from.code_glyph != font.code_glyph) {
    error = "the font at " + std::to_string(NamesakeDpiX) + "x" + std::to_string(NamesakeDpiY) +
            " has other glyphs than at " + std::to_string(o.dpi_x) + "x" + std::to_string(o.dpi_y);
    return false;
  }
  // The namesake's kerning as its files have it: the same classes here,
  // their values scaled, so that the same pairs kern as much.
  const KerningFit& fit = namesake->kerning;
  const SpreadWidths widths = spread_widths(namesake->advances, fit, font.code_glyph, NamesakeDpiX, o.dpi_x);
  font.kerning_given = true;
  font.given_kerning.left_class = fit.left_class;
  font.given_kerning.right_class = fit.right_class;
  std::memcpy(font.given_kerning.table, widths.table, sizeof widths.table);
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
    GlyphBitmap& g = font.glyphs[i];
    if (o.dpi_y == NamesakeDpiY && font.ascent == from.ascent) match_rows(g, from.glyphs[i], o.dpi_x);
    // The width before the namesake's move of ink left of its start.
    const int width =
        widths.advance[i] - scaled_across(namesake->advances[i] - from.glyphs[i].advance, NamesakeDpiX, o.dpi_x);
    const int shift = (g.advance - width) / 2;
    g.left -= shift;
    g.origin -= shift;
    g.advance = widths.advance[i] - ink_left_of_start(g);
  }
  font.kerning.clear();
  for (const KernPair& k : from.kerning)
    if (int v = scaled_across(k.value, NamesakeDpiX, o.dpi_x); v != 0) font.kerning.push_back({k.left, k.right, v});
  return true;
}

}  // namespace

Namesake namesake_of(const SourceFont& font) {
  Namesake n;
  n.as_read = font;
  SourceFont as_filed = font;
  keep_left_overhang(as_filed);
  for (const GlyphBitmap& g : as_filed.glyphs) n.advances.push_back(g.advance);
  n.kerning = fit_kerning_classes(static_cast<int>(as_filed.glyphs.size()), as_filed.kerning);
  return n;
}

bool read_outline_font(const OutlineOptions& o, SourceFont& font, std::string& error) {
  namespace fs = std::filesystem;
  font = SourceFont{};
  if (!dpi_in_range(o.dpi_x) || !dpi_in_range(o.dpi_y)) {
    error = "dots per inch " + std::to_string(o.dpi_x) + "x" + std::to_string(o.dpi_y) +
            " are out of range: they must be " + std::to_string(MinDpi) + " to " + std::to_string(MaxDpi) +
            " across and down";
    return false;
  }
  if (o.size_at_72 && (o.size_at_72 < MinCellHeight || o.size_at_72 > MaxCellHeight)) {
    error = "size " + std::to_string(o.size_at_72) + " is impossible; it must be " + std::to_string(MinCellHeight) +
            " to " + std::to_string(MaxCellHeight) + " rows at 72 rows per inch";
    return false;
  }
  if (o.cell_height < MinCellHeight || o.cell_height > MaxCellHeight) {
    error = "cell height " + std::to_string(o.cell_height) + " is impossible; it must be " +
            std::to_string(MinCellHeight) + " to " + std::to_string(MaxCellHeight) + " dots";
    return false;
  }
  std::error_code ec;
  if (!fs::is_regular_file(o.source, ec)) {
    error = "cannot open font file " + o.source;
    return false;
  }
  Library ft;
  if (FT_Init_FreeType(&ft.lib)) {
    error = "FreeType cannot start";
    return false;
  }
  if (FT_New_Face(ft.lib, o.source.c_str(), 0, &ft.face) || !FT_IS_SCALABLE(ft.face)) {
    error = "cannot read font file " + o.source + ": not an outline font FreeType knows";
    return false;
  }
  FT_Face face = ft.face;
  std::string afm = o.afm;
  if (afm.empty()) {
    fs::path beside = fs::path(o.source).replace_extension(".afm");
    if (fs::is_regular_file(beside, ec)) afm = beside.string();
  } else if (!fs::is_regular_file(afm, ec)) {
    error = "cannot open metrics file " + afm;
    return false;
  }
  if (!afm.empty() && FT_Attach_File(face, afm.c_str())) {
    error = "cannot read metrics file " + afm;
    return false;
  }

  // The map: Unicode, or the font's own encoding for symbol fonts.
  uint32_t code_base = 0;
  if (o.font_encoding) {
    bool found = false;
    for (int i = 0; i < face->num_charmaps && !found; ++i) {
      FT_Encoding e = face->charmaps[i]->encoding;
      if (e == FT_ENCODING_ADOBE_CUSTOM || e == FT_ENCODING_ADOBE_STANDARD || e == FT_ENCODING_MS_SYMBOL) {
        found = FT_Set_Charmap(face, face->charmaps[i]) == 0;
        if (e == FT_ENCODING_MS_SYMBOL) code_base = 0xF000;
      }
    }
    if (!found) {
      error = o.source + " has no encoding of its own";
      return false;
    }
  } else if (FT_Select_Charmap(face, FT_ENCODING_UNICODE)) {
    error = o.source + " has no Unicode character map";
    return false;
  }
  std::map<FT_UInt, int> glyph_index;  // FreeType glyph -> our glyph
  std::vector<FT_UInt> glyphs;
  auto map_code = [&](int code, uint32_t point) {
    FT_UInt gi = FT_Get_Char_Index(face, point);
    if (!gi) return;
    auto [it, fresh] = glyph_index.emplace(gi, static_cast<int>(glyphs.size()));
    if (fresh) glyphs.push_back(gi);
    font.code_glyph[code] = it->second;
  };
  for (int code = FirstTextCode; code <= LastTextCode; ++code) map_code(code, code_base + static_cast<uint32_t>(code));
  if (!o.font_encoding)
    for (int code = 1; code < static_cast<int>(AccentCodePoints.size()); ++code) map_code(code, AccentCodePoints[code]);
  // The record of the outline: each code's character in the file's map (a
  // symbol font's own codes without the base FreeType adds to them).
  for (int code = 0; code < OutlineCodes; ++code)
    if (font.code_glyph[code] >= 0)
      font.outline.codes[code] =
          OutlineCode{true, code < FirstTextCode ? AccentCodePoints[code] : static_cast<uint32_t>(code), 0};
  if (!font.has_text_glyphs()) {
    error = o.source + " has no glyphs for the codes 33 to 126";
    return false;
  }

  if (o.italic) {
    // x += 0.2 y in dots; a font of a size_at_72 keeps its namesake's slant
    // in inches, so its dots lean by the ratio of the resolutions.
    FT_Fixed shear = 0x3333;
    if (o.size_at_72) shear = FT_MulDiv(shear, long(o.dpi_x) * NamesakeDpiY, long(o.dpi_y) * NamesakeDpiX);
    FT_Matrix slant{0x10000, shear, 0, 0x10000};
    FT_Set_Transform(face, &slant, nullptr);
    font.outline.slant = shear / 65536.0;
  }

  Size size;
  bool rendered;
  if (o.size_at_72) {
    rendered = namesake_size(face, glyphs, code_base, o, size, font.namesake_size);
  } else {
    rendered = largest_fit(face, glyphs, o.dpi_x, o.dpi_y, o.cell_height, largest_size(o.cell_height, o.dpi_y),
                           Vary::both, 0, size.down);
    size.across = size.down;
  }
  int above = 0, below = 0;
  rendered = rendered && extent(face, glyphs, size, o.dpi_x, o.dpi_y, above, below);
  if (!rendered) {
    error = "FreeType cannot render " + o.source;
    return false;
  }
  if (above + below > o.cell_height) {
    error = "cell height " + std::to_string(o.cell_height) + " is too small for " + o.source;
    return false;
  }
  std::error_code absolute_error;
  const fs::path absolute = fs::absolute(o.source, absolute_error);
  font.has_outline = true;
  font.outline.file = absolute_error ? o.source : absolute.lexically_normal().string();
  font.outline.size_across = size.across;
  font.outline.size_down = size.down;
  font.outline.dots_across = o.dpi_x;
  font.outline.dots_down = o.dpi_y;
  font.outline.own_encoding = o.font_encoding;

  // Spare rows go half above the tallest glyph, half below the deepest.
  const int spare = o.cell_height - above - below;
  font.cell_height = o.cell_height;
  font.ascent = above + (spare - spare / 2);

  for (FT_UInt gi : glyphs) {
    Rendered r;
    render(face, gi, r);
    r.bitmap.top += font.ascent;
    font.glyphs.push_back(std::move(r.bitmap));
  }

  const FT_Size_Metrics& m = face->size->metrics;
  double thickness = FT_MulFix(face->underline_thickness, m.y_scale) / 64.0;
  double centre = -FT_MulFix(face->underline_position, m.y_scale) / 64.0;
  font.underline_rows = std::clamp(static_cast<int>(std::lround(thickness)), 1, 8);
  font.underline_offset = font.ascent + static_cast<int>(std::lround(centre - font.underline_rows / 2.0));
  font.underline_offset =
      std::clamp(font.underline_offset, font.ascent, std::max(font.ascent, font.cell_height - font.underline_rows));

  // Kerning: an OpenType font's GPOS pairs, else what FreeType reads (an
  // AFM's pairs, a TrueType kern table).
  auto add_pair = [&](int a, int b, FT_Pos units) {
    long dots = std::lround(FT_MulFix(units, m.x_scale) / 64.0);
    if (dots != 0) font.kerning.push_back(KernPair{a, b, static_cast<int>(-dots)});
  };
  FT_ULong length = 0;
  if (FT_IS_SFNT(face) && FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, nullptr, &length) == 0 && length > 0) {
    std::vector<uint8_t> gpos(length);
    if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, gpos.data(), &length) == 0) {
      std::vector<unsigned> ids(glyphs.begin(), glyphs.end());
      for (const GlyphPairAdjust& p : gpos_pair_kerning(gpos, ids)) add_pair(p.left, p.right, p.x_advance);
    }
  }
  if (font.kerning.empty() && FT_HAS_KERNING(face)) {
    const int n = static_cast<int>(glyphs.size());
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) {
        FT_Vector k;
        if (FT_Get_Kerning(face, glyphs[a], glyphs[b], FT_KERNING_UNSCALED, &k) == 0 && k.x != 0) add_pair(a, b, k.x);
      }
  }
  if (o.size_at_72 && o.dpi_x != NamesakeDpiX) return take_namesake_widths(o, font, error);
  return true;
}

}  // namespace lf
