/*
 * Works out how many bytes of glyph data a font needs, so that its block can be sized before
 * reading.
 */
#include "compose/font_format.h"

namespace lf {

long glyph_file_size(const uint8_t* index) {
  long given = index_u16(index, offsetof(FontIndexFile, glyph_file_size));
  if (given != 0) return given;
  int last = index_field(index, offsetof(FontIndexFile, last_glyph));
  if (last < 0 || last >= MaxGlyphRecords) return -1;
  return static_cast<long>(glyph_record(index, last).data_offset) + 512;
}

}  // namespace lf
