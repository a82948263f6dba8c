// The page objects as PDF. Positions stay in dots until they are drawn: a dot
// column c covers c to c + 1 dots across, so every fill covers exactly the
// dots the band renderer would set, and a glyph's outline has its origin on
// the baseline at the dot the composition gave the character (moved by the
// origin its outline record gives, for glyphs lffont moved to keep ink left
// of their start).
#include "compose/pdf_page.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compose/fatal_error.h"
#include "compose/font_format.h"
#include "compose/font_table.h"
#include "compose/format_line.h"
#include "compose/format_state.h"
#include "compose/outline_record.h"
#include "compose/page_objects.h"

namespace lf {

namespace {

// How a font is drawn in PDF: from its outline, or from its glyph bitmaps.
struct PageFont {
  bool outline = false;
  OutlineRecord record;
  const PdfFont* font = nullptr;  // one of outline_faces
  PdfFontSize size;
  std::array<unsigned, OutlineCodes> glyph{};    // the outline's glyph for each code, 0: none
  std::array<std::string, OutlineCodes> text{};  // what each code reads as, UTF-8
  // Points right of the origin each code's ink reaches; measured when first
  // asked (-1 before), as only glyphs near a line's right edge are.
  std::array<double, OutlineCodes> ink_right{};
};

// Fonts by the font table's name (one file, one font, whichever entry holds
// it), and glyph masks by font name and glyph offset: both kept for the run.
std::map<std::string, std::unique_ptr<PageFont>> page_fonts;
std::map<std::pair<std::string, bool>, std::unique_ptr<PdfFont>> outline_faces;  // by file and map
std::map<std::pair<std::string, uint16_t>, std::unique_ptr<PdfMask>> glyph_masks;

std::string utf8(uint32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

PageFont& page_font(const FontEntry& entry) {
  auto& kept = page_fonts[entry.name];
  if (kept) return *kept;
  kept = std::make_unique<PageFont>();
  PageFont& f = *kept;
  if (!read_outline_record(entry.name, f.record)) return f;
  // Fonts of one outline file share its face, so the document holds one
  // subset of it whatever sizes it is drawn at.
  auto& face = outline_faces[{f.record.file, f.record.own_encoding}];
  if (!face) face = PdfFont::open(f.record.file, f.record.own_encoding);
  f.font = face.get();
  if (!f.font) return f;
  f.outline = true;
  // The em in points across and down; the slant in dots becomes one in
  // points (a dot down and a dot across are not the same length).
  f.size.across = f.record.size_across / 64.0;
  f.size.down = f.record.size_down / 64.0;
  f.size.slant = f.record.slant * f.record.dots_down / f.record.dots_across;
  for (int code = 0; code < OutlineCodes; ++code) {
    const OutlineCode& c = f.record.codes[code];
    if (!c.drawn) continue;
    f.glyph[code] = f.font->glyph_for(c.source);
    const uint32_t character = f.record.own_encoding ? f.font->character_of(f.glyph[code]) : c.source;
    if (character) f.text[code] = utf8(character);
    f.ink_right[code] = -1;
  }
  return f;
}

// The accented letters the text formatter sets as two glyphs, one drawn
// over the other (a letter and its accent, or an accent and the dotless i):
// each pair reads back as the one character.
struct AccentPair {
  uint8_t first, second;
  uint32_t character;
};
constexpr AccentPair AccentPairs[] = {
    {'C', 7, 0xC7}, {'u', 3, 0xFC}, {'e', 1, 0xE9}, {'a', 4, 0xE2}, {'a', 3, 0xE4}, {'a', 2, 0xE0}, {'a', 5, 0xE5},
    {'c', 7, 0xE7}, {'e', 4, 0xEA}, {'e', 3, 0xEB}, {'e', 2, 0xE8}, {3, 9, 0xEF},   {4, 9, 0xEE},   {2, 9, 0xEC},
    {'o', 4, 0xF4}, {'o', 3, 0xF6}, {'o', 2, 0xF2}, {'u', 4, 0xFB}, {'u', 2, 0xF9}, {'y', 3, 0xFF}, {'a', 1, 0xE1},
    {1, 9, 0xED},   {'o', 1, 0xF3}, {'u', 1, 0xFA}, {'n', 6, 0xF1},
};
// Other letters with an accent glyph over them read as the letter and the
// combining accent.
constexpr uint32_t CombiningAccents[8] = {0, 0x0301, 0x0300, 0x0308, 0x0302, 0x030A, 0x0303, 0x0327};

uint32_t accented(uint8_t first, uint8_t second) {
  for (const AccentPair& p : AccentPairs)
    if (p.first == first && p.second == second) return p.character;
  return 0;
}

class PageDrawer {
 public:
  PageDrawer(PdfDocument& document, const PdfPageOptions& options) : doc_(document), options_(options) {
    dot_x_ = format_state.dots_per_inch_x > 0 ? 72.0 / format_state.dots_per_inch_x : 0.6;
    dot_y_ = format_state.dots_per_inch_y > 0 ? 72.0 / format_state.dots_per_inch_y : 1.0;
  }

  // Draws the objects from the list's start up to `stop` (not included; 0
  // for all of them) on a new PDF page.
  void page(ObjAddr stop, int16_t lowest) {
    // The PDF page is the paper, or the page where a .page line made it
    // wider or longer: a PDF has no platen, and what lies past the paper's
    // edge would be lost without a word.
    int16_t length = std::max(format_state.paper_length, format_state.page_length);
    // A sheet without a length (continuous paper) ends below its lowest ink.
    if (length <= 0) length = s16(lowest + 1 > 0 ? lowest + 1 : 1);
    const int16_t width = std::max(format_state.paper_width, format_state.page_width);
    doc_.begin_page(width * dot_x_, length * dot_y_);
    for (const auto& [at, type] : walk_) {
      if (stop && at == stop) break;
      draw_object(at, type);
    }
    doc_.end_page();
  }

  // Reads the list once: the objects in order, up to one of an illegal type.
  int16_t read_walk() {
    int16_t lowest = 0;
    ObjAddr at = object_list.start;
    for (uint8_t type = obj_type(at); type != ObjEnd;) {
      if (!drawn_object_type(type)) fatal_error(100, "Illegal object type in PRSCAN.");
      if (type != ObjDeleted) {
        walk_.emplace_back(at, type);
        if (type != ObjElastic && type != ObjBlockStart && type != ObjBlockEnd) {
          const auto placed = read_object<PlacedObject>(at);
          if (placed.bottom > lowest) lowest = placed.bottom;
        }
      }
      const ObjAddr next = obj_next(at);
      if (next <= at) break;  // a damaged link ends the walk
      at = next;
      type = obj_type(at);
    }
    return lowest;
  }

  const std::vector<std::pair<ObjAddr, uint8_t>>& walk() const { return walk_; }

 private:
  // The colour of a hue: bit 0 red, bit 1 green, bit 2 blue (0 black, 7
  // white), or black on a printer without colour.
  PdfColour hue_colour(int hue) const {
    if (!options_.colour) return PdfColour{};
    return PdfColour{static_cast<double>(hue & 1), static_cast<double>((hue >> 1) & 1),
                     static_cast<double>((hue >> 2) & 1)};
  }

  // What a shading does with a hue's ink: 0 clears to the paper, 1 and 2
  // are half-tones of every other dot, 3 sets, 4 flips what lies below.
  PdfColour ink(int mode, int hue) const {
    PdfColour c = hue_colour(hue);
    switch (mode) {
      case 0: return PdfColour{1, 1, 1};
      case 1:
      case 2: return PdfColour{(1 + c.red) / 2, (1 + c.green) / 2, (1 + c.blue) / 2};
      case 4:
        // The inks the hue lays down flip: the channels it leaves dark.
        return PdfColour{1 - c.red, 1 - c.green, 1 - c.blue, true};
      default: return c;
    }
  }

  // Fills columns left..right and rows top..bottom, both included.
  void fill_dots(int left, int right, int top, int bottom, const PdfColour& colour) {
    if (right < left || bottom < top) return;
    doc_.fill_rectangle(left * dot_x_, top * dot_y_, (right - left + 1) * dot_x_, (bottom - top + 1) * dot_y_, colour);
  }

  void draw_object(ObjAddr at, uint8_t type) {
    switch (type) {
      case ObjTextLine: return draw_text_line(at);
      case ObjRule: {
        const auto rule = read_object<RuleObject>(at);
        return fill_dots(rule.left, rule.right, rule.top, rule.bottom, ink(3, rule.hue));
      }
      case ObjBox: return draw_box(at);
      case ObjHueBand: {
        const auto band = read_object<HueBandObject>(at);
        if (options_.colour && band.hue != 8)
          fill_dots(0, format_state.page_width - 1, band.top, band.bottom, hue_colour(band.hue));
        return;
      }
      default: return;  // waits and screen operations draw nothing on paper
    }
  }

  void draw_box(ObjAddr at) {
    const auto box = read_object<BoxObject>(at);
    const int top = box.top, bottom = box.bottom, left = box.left, right = box.right;
    const int s = box.vertical_line, t = box.horizontal_line;
    const PdfColour frame = ink(3, box.foreground);
    fill_dots(left, left + s - 1, top, bottom, frame);
    fill_dots(right - s + 1, right, top, bottom, frame);
    fill_dots(left, right, top, top + t - 1, frame);
    fill_dots(left, right, bottom - t + 1, bottom, frame);
    if (options_.colour && box.fill != 8) fill_dots(left + s, right - s, top + t, bottom - t, hue_colour(box.fill));
  }

  // A run of text in one font and colour, drawn as it is ended.
  struct TextRun {
    PageFont* font = nullptr;
    int mode = -1, hue = -1;
    PdfText text;
    std::vector<uint8_t> codes;  // the code of each cluster (0 once an accent joined it)
  };

  void end_run(TextRun& run) {
    if (run.font && !run.text.glyphs.empty())
      doc_.show_text(*run.font->font, run.font->size, ink(run.mode, run.hue), run.text);
    run.text = PdfText{};
    run.codes.clear();
    run.font = nullptr;
  }

  // The glyph mask of a font drawn from its bitmaps.
  const PdfMask* glyph_mask(const FontEntry& entry, uint16_t offset) {
    auto& kept = glyph_masks[{entry.name, offset}];
    if (kept) return kept.get();
    GlyphReader reader(entry.glyph_data, static_cast<std::size_t>(entry.glyph_data_size), offset);
    std::vector<std::vector<std::pair<int, int>>> rows;  // inked runs of each row: first column, length
    int width = 0;
    while (reader.next_row()) {
      auto& row = rows.emplace_back();
      int column = 0;
      reader.each_run([&](int length, bool inked) {
        if (inked && length > 0) row.emplace_back(column, length);
        column += length;
      });
      if (column > width) width = column;
    }
    if (width == 0 || rows.empty()) return nullptr;
    const int stride = (width + 7) / 8;
    std::vector<uint8_t> bits(static_cast<std::size_t>(stride) * rows.size(), 0);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (auto [first, length] : rows[r])
        for (int c = first; c < first + length; ++c)
          bits[r * static_cast<std::size_t>(stride) + static_cast<std::size_t>(c >> 3)] |=
              static_cast<uint8_t>(0x80 >> (c & 7));
    kept = std::make_unique<PdfMask>(bits.data(), width, static_cast<int>(rows.size()), stride);
    return kept.get();
  }

  // Whether a glyph's ink reaches past the line's right edge, where the band
  // renderer cuts every glyph (an italic's last letter leaning out).
  bool ink_past_right(ObjAddr line_at, const TextLineObject& line) {
    int x = 0;
    bool first = true;
    for (ObjAddr at = static_cast<ObjAddr>(line_at + sizeof(TextLineObject));;
         at = static_cast<ObjAddr>(at + CharRecordSize)) {
      if (!object_inside(at + CharRecordSize)) return false;
      const auto record = read_object<CharRecord>(at);
      if (record.code == 0) return false;
      x = first ? static_cast<int>(line.left) : x + record.advance;
      first = false;
      if (record.code >= OutlineCodes || record.code == ' ') continue;
      int entry_number = static_cast<uint16_t>(static_cast<int16_t>(record.flags)) & FlagFontMask;
      if (entry_number < 1 || entry_number > FontTableSize) entry_number = 1;
      FontEntry& entry = font_entry(entry_number);
      PageFont& font = font_of(entry_number, entry);
      if (font.outline) {
        const unsigned glyph = font.glyph[record.code];
        // Only a glyph within two ems of the edge can reach past it.
        const double origin = (x + font.record.codes[record.code].origin) * dot_x_, edge = (line.right + 1) * dot_x_;
        if (!glyph || origin + 2 * font.size.across < edge) continue;
        double& reach = font.ink_right[record.code];
        if (reach < 0) reach = font.font->ink_right(glyph) * font.size.across;
        if (origin + reach > edge) return true;
      } else if (const uint8_t* index = entry.index_data) {
        // A bitmap glyph is as wide as its advance at most, but for ink
        // lffont moved: its record tells only the advance, so any line
        // whose last glyph reaches the edge is cut.
        if (x + glyph_record(index, glyph_number(index, record.code)).advance > line.right) return true;
      }
    }
  }

  void draw_text_line(ObjAddr line_at) {
    const auto line = read_object<TextLineObject>(line_at);
    const bool cut = ink_past_right(line_at, line);
    if (cut) doc_.clip_begin(0, 0, line.right * dot_x_, LargestPdfPage);
    draw_line_records(line_at, line);
    if (cut) doc_.clip_end();
  }

  void draw_line_records(ObjAddr line_at, const TextLineObject& line) {
    const int16_t own_top = line.own_top, baseline = line.baseline, right_limit = line.right;
    TextRun run;
    int x = 0;
    bool first = true;
    for (ObjAddr at = static_cast<ObjAddr>(line_at + sizeof(TextLineObject));;
         at = static_cast<ObjAddr>(at + CharRecordSize)) {
      if (!object_inside(at + CharRecordSize)) break;
      const auto record = read_object<CharRecord>(at);
      if (record.code == 0) break;
      const int flags = static_cast<uint16_t>(static_cast<int16_t>(record.flags));
      int entry_number = flags & FlagFontMask;
      if (entry_number < 1 || entry_number > FontTableSize) entry_number = 1;
      // The first record's advance is the line's left edge, which the layout
      // (a block) may have moved.
      x = first ? static_cast<int>(line.left) : x + record.advance;
      first = false;
      const int mode = (flags >> FlagShadingShift) & 7, hue = (flags >> FlagHueShift) & 7;
      const uint8_t code = record.code;
      if (code == MarkColumn) continue;
      if (code == MarkRule || code == MarkVisibleColumn) {
        int length = record.glyph_bitmap;
        if (x + length > right_limit) length = right_limit - x;
        fill_dots(x, x + length - 1, line.top, line.bottom, ink(3, hue));
        continue;
      }
      FontEntry& entry = font_entry(entry_number);
      get_font_glyphs(entry_number);
      const int cell_top = own_top + baseline - entry.ascent;
      PageFont& font = font_of(entry_number, entry);
      if (code != MarkUnderlineEnd && code < OutlineCodes) {
        if (font.outline) {
          draw_outline_glyph(run, font, record, code, x, own_top + baseline, mode, hue);
        } else if (code != ' ') {
          end_run(run);
          if (const PdfMask* mask = glyph_mask(entry, static_cast<uint16_t>(static_cast<int16_t>(record.glyph_bitmap))))
            doc_.fill_mask(*mask, x * dot_x_, (cell_top + record.glyph_top) * dot_y_, mask->width() * dot_x_,
                           mask->height() * dot_y_, ink(mode, hue));
        }
      }
      if (flags & FlagUnderline) {
        const int from = cell_top + entry.underline_offset;
        const int length = read_object<CharRecord>(static_cast<ObjAddr>(at + CharRecordSize)).advance;
        fill_dots(x, x + length - 1, from, from + entry.underline_thickness, ink(mode, hue));
      }
    }
    end_run(run);
  }

  void draw_outline_glyph(TextRun& run, PageFont& font, const CharRecord& record, uint8_t code, int x, int baseline_row,
                          int mode, int hue) {
    const unsigned glyph = font.glyph[code];
    if (!glyph) return;
    if (run.font != &font || run.mode != mode || run.hue != hue) {
      end_run(run);
      run.font = &font;
      run.mode = mode;
      run.hue = hue;
    }
    const double px = (x + font.record.codes[code].origin) * dot_x_, py = baseline_row * dot_y_;
    PdfText& t = run.text;
    t.glyphs.push_back(PdfGlyph{glyph, px, py});
    // A glyph drawn over the one before (an accent) joins its cluster: the
    // two read as the accented letter.
    const bool overlaid = !(record.flags & FlagLetter) && !t.clusters.empty() && t.clusters.back().second == 1 &&
                          run.codes.size() == t.clusters.size() && run.codes.back() != 0;
    if (overlaid) {
      const uint8_t before = run.codes.back();
      uint32_t joined = accented(before, code);
      std::string text;
      if (joined)
        text = utf8(joined);
      else if (code >= 1 && code <= 7)
        text = font.text[before] + utf8(CombiningAccents[code]);
      if (!text.empty()) {
        // The letter's glyph reads as the accented letter and the accent's
        // as nothing: a text reader then takes the letter's place and width
        // for the character, and keeps the word whole ('résumé', never the
        // 'ré sumé' of an accent narrower than its letter).
        t.utf8.resize(t.utf8.size() - static_cast<std::size_t>(t.clusters.back().first));
        t.utf8 += text;
        t.clusters.back() = {static_cast<int>(text.size()), 1};
        t.clusters.emplace_back(0, 1);
        run.codes.back() = 0;  // joined: nothing more joins it
        run.codes.push_back(0);
        return;
      }
    }
    t.utf8 += font.text[code];
    t.clusters.emplace_back(static_cast<int>(font.text[code].size()), 1);
    run.codes.push_back(code);
  }

  // The page font of a font entry, kept by entry number while the entry
  // holds the same font: the page asks for it at every glyph.
  PageFont& font_of(int entry_number, const FontEntry& entry) {
    KeptFont& kept = fonts_[static_cast<std::size_t>(entry_number)];
    if (!kept.font || kept.name != entry.name) {
      kept.font = &page_font(entry);
      kept.name = entry.name;
    }
    return *kept.font;
  }

  struct KeptFont {
    std::string name;
    PageFont* font = nullptr;
  };
  std::array<KeptFont, FontTableSize + 1> fonts_;
  PdfDocument& doc_;
  PdfPageOptions options_;
  double dot_x_ = 0.6, dot_y_ = 1;
  std::vector<std::pair<ObjAddr, uint8_t>> walk_;
};

}  // namespace

void write_pdf_page(PdfDocument& document, const PdfPageOptions& options) {
  PageDrawer drawer(document, options);
  const int16_t lowest = drawer.read_walk();
  if (options.builds) {
    // Each wait with something drawn after it shows the page as far as it.
    const auto& walk = drawer.walk();
    for (std::size_t i = 0; i + 1 < walk.size(); ++i)
      if (walk[i].second == ObjWait) drawer.page(walk[i].first, lowest);
  }
  drawer.page(0, lowest);
  release_all_fonts();
}

void release_pdf_page_fonts() {
  glyph_masks.clear();
  page_fonts.clear();
  outline_faces.clear();
}

}  // namespace lf
