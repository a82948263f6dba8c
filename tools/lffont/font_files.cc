/*
 * Turns a font held in memory into two byte images and then puts both on disk. make_font_files
 * fills a zeroed index and appends each glyph's runs to one growing vector, whose size before the
 * append becomes the offset in that glyph's record. The kerning classes are fitted before the
 * glyph loop because the records store them. write_font_files expects the finished images and does
 * no checking of its own on their content. Both functions report failure by returning false with a
 * message in error.
 */
#include "tools/lffont/font_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "compose/font_format.h"
#include "platform/replacement_file.h"
#include "tools/lffont/glyph_coding.h"

namespace lf {
namespace {

bool fits16(int v) { return v >= -32768 && v <= 32767; }

// Writes `bytes` under a new temporary name beside `path` (nothing existing
// there is followed or replaced), ready to be put in place.
bool write_whole(ReplacementFile& file, const std::string& path, const std::vector<uint8_t>& bytes,
                 std::string& error) {
  if (int e = file.create(path, FileMode::write_binary, ReplacementFile::Links::replace); e != 0) {
    error = "cannot create " + path + ": " + std::strerror(e);
    return false;
  }
  // A write error can surface only at close, so closing counts as part of writing. Empty bytes
  // skip the write.
  if ((!bytes.empty() && !file.file().write(bytes.data(), bytes.size())) || !file.close()) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

bool make_font_files(const SourceFont& font, FontFiles& files, std::string& error) {
  const int glyphs = static_cast<int>(font.glyphs.size());
  // The empty record 0 takes a slot too. Checking first keeps index.glyphs[i + 1] inside the
  // array.
  if (glyphs + 1 > MaxGlyphRecords) {
    error = "the font has " + std::to_string(glyphs) + " glyphs; an index holds at most " +
            std::to_string(MaxGlyphRecords - 1);
    return false;
  }
  FontIndexFile index;
  std::memset(&index, 0, sizeof index);
  index.last_glyph.set(glyphs);
  index.cell_height.set(font.cell_height);
  index.underline_offset.set(font.underline_offset);
  // Stored as one less than the number of rows: 3 rows are written as 2.
  index.underline_thickness.set(font.underline_rows - 1);

  files.kerning = fit_kerning_classes(glyphs, font.kerning);
  std::memcpy(index.kerning, files.kerning.table, sizeof index.kerning);

  files.bdy.clear();
  // Record 0: the empty glyph that no code names.
  index.glyphs[0].baseline.set(font.ascent);
  encode_glyph(GlyphBitmap{}, files.bdy);
  for (int i = 0; i < glyphs; ++i) {
    const GlyphBitmap& g = font.glyphs[i];
    GlyphRecordFile& r = index.glyphs[i + 1];
    std::size_t offset = files.bdy.size();
    int top = encode_glyph(g, files.bdy);
    // Tests where the glyph starts, before that is narrowed to 16 bits. The last glyph can start
    // below the limit and still end beyond it, which the check after the loop catches.
    if (offset > 0xFFFF) {
      error = "the glyph data passes the 65535 bytes a font may hold; use a smaller cell height";
      return false;
    }
    if (!fits16(g.advance) || !fits16(top)) {
      error = "a glyph's width or place does not fit the 16-bit fields of its record";
      return false;
    }
    r.data_offset.set(static_cast<int>(offset));
    r.advance.set(g.advance);
    r.baseline.set(font.ascent);
    r.top.set(top);
    r.right_class = files.kerning.right_class[i];
    r.left_class = files.kerning.left_class[i];
  }
  if (files.bdy.size() > 0xFFFF) {
    error = "the glyph data passes the 65535 bytes a font may hold; use a smaller cell height";
    return false;
  }
  index.glyph_file_size.set(static_cast<int>(files.bdy.size()));
  // A negative entry means the code has no glyph and selects record 0; source glyph 0 becomes 1.
  for (int code = 0; code < FontCodeCount; ++code)
    index.char_map[code].set(font.code_glyph[code] < 0 ? 0 : font.code_glyph[code] + 1);

  files.key.resize(FontIndexSize);
  std::memcpy(files.key.data(), &index, FontIndexSize);
  return true;
}

bool write_font_files(const FontFiles& files, const std::string& base, std::string& error) {
  const std::string key = base + ".key", bdy = base + ".bdy";
  // Both files are complete before either is put in place; an unplaced
  // temporary file is removed when its ReplacementFile goes.
  ReplacementFile key_file, bdy_file;
  if (!write_whole(key_file, key, files.key, error) || !write_whole(bdy_file, bdy, files.bdy, error)) return false;
  if (!bdy_file.put_in_place() || !key_file.put_in_place()) {
    error = "cannot rename into " + base + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace lf
