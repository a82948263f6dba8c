#include "tools/lffont/font_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "compose/font_format.h"
#include "platform/output_file.h"
#include "tools/lffont/glyph_coding.h"

namespace lf {
namespace {

bool fits16(int v) { return v >= -32768 && v <= 32767; }

// Opens `path` by the rule of every output and hands it `bytes`, as far as
// the host: nothing is put in place yet.
bool write_whole(OutputFile& file, const std::string& path, const void* bytes, std::size_t length, std::string& error) {
  if (int e = file.open(path); e != 0) {
    error = "cannot create " + describe_output_error(path, e);
    return false;
  }
  if (!file.write(bytes, length) || !file.flush()) {
    error = "cannot write " + describe_output_error(path, file.error());
    return false;
  }
  return true;
}

// Puts a file written by write_whole in its place.
bool commit(OutputFile& file, const std::string& path, std::string& error) {
  if (int e = file.commit(); e != 0) {
    error = "cannot write " + describe_output_error(path, e);
    return false;
  }
  return true;
}

// An outline record left by an earlier font of this name would draw this
// one from that outline: a font without one takes it away.
bool remove_old_outline_record(const std::string& otl, std::string& error) {
  if (std::remove(otl.c_str()) != 0 && errno != ENOENT) {
    error = "cannot remove " + otl + ": " + std::strerror(errno);
    return false;
  }
  return true;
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

  files.kerning = font.kerning_given ? given_kerning_classes(glyphs, font.given_kerning, font.kerning)
                                     : fit_kerning_classes(glyphs, font.kerning);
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

  files.otl.clear();
  if (font.has_outline) {
    OutlineRecord record = font.outline;
    for (int code = 0; code < FontCodeCount; ++code) {
      const int g = font.code_glyph[code];
      if (g < 0 || !record.codes[code].drawn) {
        record.codes[code] = OutlineCode{};
        continue;
      }
      record.codes[code].origin = static_cast<int16_t>(font.glyphs[g].origin);
    }
    files.otl = format_outline_record(record);
  }

  files.key.resize(FontIndexSize);
  std::memcpy(files.key.data(), &index, FontIndexSize);
  return true;
}

bool write_font_files(const FontFiles& files, const std::string& base, std::string& error) {
  const std::string key = base + ".key", bdy = base + ".bdy", otl = base + ".otl";
  // The files have all their bytes with the host before any is put in
  // place, the glyph data first and the index last, so that a font is never
  // left with a new index over old glyphs; an output not committed is
  // abandoned when its OutputFile goes.
  OutputFile key_file, bdy_file, otl_file;
  const bool outline = !files.otl.empty();
  return write_whole(key_file, key, files.key.data(), files.key.size(), error) &&
         write_whole(bdy_file, bdy, files.bdy.data(), files.bdy.size(), error) &&
         (!outline || write_whole(otl_file, otl, files.otl.data(), files.otl.size(), error)) &&
         commit(bdy_file, bdy, error) && (!outline || commit(otl_file, otl, error)) && commit(key_file, key, error) &&
         (outline || remove_old_outline_record(otl, error));
}

}  // namespace lf
