// Outline fonts through FreeType: one-bit rendering with the font's hints at
// a resolution that may differ across and down (120 by 72 on the default
// printer), so the cell and the glyphs come out in printer dots.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "tools/lffont/font_sources.h"
#include "tools/lffont/gpos_kerning.h"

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

bool set_size(FT_Face face, long size_26_6, const OutlineOptions& o) {
  return FT_Set_Char_Size(face, 0, size_26_6, static_cast<FT_UInt>(o.dpi_x),
                          static_cast<FT_UInt>(o.dpi_y)) == 0;
}

// Rows the inked glyphs need above and below the baseline at a size.
bool extent(FT_Face face, const std::vector<FT_UInt>& glyphs, long size, const OutlineOptions& o,
            int& above, int& below) {
  if (!set_size(face, size, o)) return false;
  above = below = 0;
  for (FT_UInt gi : glyphs) {
    Rendered r;
    if (!render(face, gi, r)) return false;
    if (!r.ink) continue;
    above = std::max(above, r.above);
    below = std::max(below, r.below);
  }
  return true;
}

}  // namespace

bool read_outline_font(const OutlineOptions& o, SourceFont& font, std::string& error) {
  namespace fs = std::filesystem;
  font = SourceFont{};
  if (o.cell_height < MinCellHeight || o.cell_height > MaxCellHeight) {
    error = "cell height " + std::to_string(o.cell_height) + " is impossible; it must be " +
            std::to_string(MinCellHeight) + " to " + std::to_string(MaxCellHeight) + " dots";
    return false;
  }
  if (o.dpi_x < 10 || o.dpi_x > 1200 || o.dpi_y < 10 || o.dpi_y > 1200) {
    error = "dots per inch must be 10 to 1200 across and down";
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
  for (int code = FirstTextCode; code <= LastTextCode; ++code)
    map_code(code, code_base + static_cast<uint32_t>(code));
  if (!o.font_encoding)
    for (int code = 1; code < static_cast<int>(AccentCodePoints.size()); ++code)
      map_code(code, AccentCodePoints[code]);
  if (glyphs.empty()) {
    error = o.source + " has no glyphs for the codes 32 to 126";
    return false;
  }

  if (o.italic) {
    FT_Matrix slant{0x10000, 0x3333, 0, 0x10000};  // x += 0.2 y
    FT_Set_Transform(face, &slant, nullptr);
  }

  // The largest size, in 1/64 point, whose inked glyphs fit the cell.
  long lo = 1, hi = static_cast<long>(o.cell_height) * 64 * 4 * 72 / o.dpi_y;
  int above = 0, below = 0;
  while (lo < hi) {
    long mid = (lo + hi + 1) / 2;
    if (!extent(face, glyphs, mid, o, above, below)) {
      error = "FreeType cannot render " + o.source;
      return false;
    }
    if (above + below <= o.cell_height)
      lo = mid;
    else
      hi = mid - 1;
  }
  if (!extent(face, glyphs, lo, o, above, below) || above + below > o.cell_height) {
    error = "cell height " + std::to_string(o.cell_height) + " is too small for " + o.source;
    return false;
  }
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
  font.underline_offset = std::clamp(font.underline_offset, font.ascent,
                                     std::max(font.ascent, font.cell_height - font.underline_rows));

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
        if (FT_Get_Kerning(face, glyphs[a], glyphs[b], FT_KERNING_UNSCALED, &k) == 0 && k.x != 0)
          add_pair(a, b, k.x);
      }
  }
  return true;
}

}  // namespace lf
