#include "compose/font_format.h"

namespace lf {
namespace {

constexpr int CharMapOffset = offsetof(FontIndexFile, char_map);
constexpr int KerningOffset = offsetof(FontIndexFile, kerning);
constexpr int GlyphsOffset = offsetof(FontIndexFile, glyphs);

uint16_t field_u16(const uint8_t* index, int offset) {
  return static_cast<uint16_t>(index[offset] | (index[offset + 1] << 8));
}

}  // namespace

int16_t index_field(const uint8_t* index, int offset) { return static_cast<int16_t>(field_u16(index, offset)); }

int glyph_number(const uint8_t* index, int code) {
  if (code < 0 || code >= FontCodeCount) return 0;
  int glyph = index_field(index, CharMapOffset + 2 * code);
  return glyph > 0 && glyph < MaxGlyphRecords ? glyph : 0;
}

GlyphRecord glyph_record(const uint8_t* index, int glyph) {
  GlyphRecord r;
  if (glyph < 0 || glyph >= MaxGlyphRecords) return r;
  int at = GlyphsOffset + GlyphRecordSize * glyph;
  r.data_offset = field_u16(index, at);
  r.advance = index_field(index, at + 2);
  r.baseline = index_field(index, at + 4);
  r.top = index_field(index, at + 6);
  r.right_class = index[at + 8];
  r.left_class = index[at + 9];
  return r;
}

int kerning_value(const uint8_t* index, int left_class, int right_class) {
  if (left_class < 0 || left_class >= KerningClassCount || right_class < 0 || right_class >= KerningClassCount)
    return 0;
  return static_cast<int8_t>(index[KerningOffset + left_class * KerningClassCount + right_class]);
}

long glyph_file_size(const uint8_t* index) {
  long given = field_u16(index, offsetof(FontIndexFile, glyph_file_size));
  if (given != 0) return given;
  int last = index_field(index, offsetof(FontIndexFile, last_glyph));
  if (last < 0 || last >= MaxGlyphRecords) return -1;
  return static_cast<long>(glyph_record(index, last).data_offset) + 512;
}

}  // namespace lf
