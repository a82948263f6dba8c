/*
 * Builds a font index record in memory and hands it to the font table as if it had been read from
 * a file. Its simple widths let expected line widths be worked out by hand.
 */
#include "tests/support/test_font.h"

#include <cstring>

#include "compose/font_format.h"
#include "compose/font_table.h"
#include "platform/heap.h"

namespace lf::test {

std::vector<uint8_t> make_test_font_index(int cell_height) {
  FontIndexFile f;
  std::memset(&f, 0, sizeof f);
  f.cell_height.set(cell_height);
  // Numbering starts at 1, so codes without a glyph keep map value 0.
  int glyph = 1;
  auto add = [&](int code, int advance) {
    f.char_map[code].set(glyph);
    GlyphRecordFile& g = f.glyphs[glyph];
    g.data_offset.set(glyph * 16);
    g.advance.set(advance);
    g.baseline.set(code == 'A' ? 15 : 14);
    g.top.set(2);
    g.left_class = code == 'A' ? 1 : 0;
    g.right_class = code == 'V' ? 2 : 0;
    ++glyph;
  };
  for (int code = 1; code <= 9; ++code) add(code, 10);
  for (int code = 32; code <= 126; ++code) {
    int advance = 10;
    if (code == ' ') advance = 6;
    if (code == '\'' || code == 'i') advance = 4;
    if (code == '8') advance = 12;
    add(code, advance);
  }
  f.last_glyph.set(glyph - 1);
  // Indexed by left class, then right class: A is 1 on the left and V is 2 on the right.
  f.kerning[1][2] = 3;
  std::vector<uint8_t> out(sizeof f);
  std::memcpy(out.data(), &f, sizeof f);
  return out;
}

int install_test_font(const std::string& name, int cell_height) {
  int number = register_font(name);
  FontEntry& e = font_entry(number);
  // An entry that already has an index keeps it, and cell_height then has no effect.
  if (!e.index_data) {
    std::vector<uint8_t> index = make_test_font_index(cell_height);
    e.index_data = static_cast<uint8_t*>(heap_take(index.size()));
    std::memcpy(e.index_data, index.data(), index.size());
  }
  return number;
}

}  // namespace lf::test
