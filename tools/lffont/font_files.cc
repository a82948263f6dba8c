#include "tools/lffont/font_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "compose/font_format.h"
#include "tools/lffont/glyph_coding.h"

namespace lf {
namespace {

bool fits16(int v) { return v >= -32768 && v <= 32767; }

bool write_whole(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  int saved = errno;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) error = "cannot write " + path + ": " + std::strerror(saved ? saved : errno);
  return ok;
}

}  // namespace

bool make_font_files(const SourceFont& font, FontFiles& files, std::string& error) {
  const int glyphs = static_cast<int>(font.glyphs.size());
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
  for (int code = 0; code < FontCodeCount; ++code)
    index.char_map[code].set(font.code_glyph[code] < 0 ? 0 : font.code_glyph[code] + 1);

  files.key.resize(FontIndexSize);
  std::memcpy(files.key.data(), &index, FontIndexSize);
  return true;
}

bool write_font_files(const FontFiles& files, const std::string& base, std::string& error) {
  namespace fs = std::filesystem;
  const std::string key = base + ".key", bdy = base + ".bdy";
  const std::string key_tmp = key + ".tmp", bdy_tmp = bdy + ".tmp";
  auto discard = [&] {
    std::error_code ec;
    fs::remove(key_tmp, ec);
    fs::remove(bdy_tmp, ec);
  };
  if (!write_whole(key_tmp, files.key, error) || !write_whole(bdy_tmp, files.bdy, error)) {
    discard();
    return false;
  }
  std::error_code ec;
  fs::rename(bdy_tmp, bdy, ec);
  if (!ec) fs::rename(key_tmp, key, ec);
  if (ec) {
    error = "cannot rename into " + base + ": " + ec.message();
    discard();
    return false;
  }
  return true;
}

}  // namespace lf
