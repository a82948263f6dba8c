/*
 * Renders a font index and its glyph data as readable text. show_font writes a summary line, then
 * walks the codes from 1 up, skipping those that map to glyph 0. For the others it prints the
 * record and the picture that glyph_rows decodes at the record's offset, so a glyph shared by two
 * codes is drawn twice.
 */
#include "tools/lffont/font_show.h"

#include <algorithm>
#include <cstdio>

#include "compose/font_format.h"

namespace lf {

std::vector<std::string> glyph_rows(const std::vector<uint8_t>& bdy, std::size_t offset, std::size_t max_rows,
                                    std::size_t max_width) {
  std::vector<std::string> rows;
  GlyphReader reader(bdy.data(), bdy.size(), offset);
  while (rows.size() < max_rows && reader.next_row()) {
    std::string row;
    GlyphRun run;
    // The last run is cut at the limit: with 1990 of 2000 dots drawn, a run of 50 adds 10.
    while (reader.next_run(run) && row.size() < max_width)
      row.append(std::min(static_cast<std::size_t>(run.length), max_width - row.size()), run.ink ? '#' : '.');
    rows.push_back(row);
  }
  return rows;
}

std::string show_font(const std::string& name, const std::vector<uint8_t>& key, const std::vector<uint8_t>& bdy) {
  const uint8_t* index = key.data();
  std::string out;
  char line[256];
  int kerned = 0;
  // Counts non-zero cells of the class table; one cell can stand for many glyph pairs.
  for (int l = 0; l < KerningClassCount; ++l)
    for (int r = 0; r < KerningClassCount; ++r) kerned += kerning_value(index, l, r) != 0;
  std::snprintf(line, sizeof line,
                "font %s: cell height %d, ascent %d, underline offset %d thickness %d, "
                "last glyph %d, glyph data %ld bytes (%zu in the file), %d kerned class pairs\n",
                name.c_str(), index_field(index, offsetof(FontIndexFile, cell_height)),
                glyph_record(index, glyph_number(index, 'A')).baseline,
                index_field(index, offsetof(FontIndexFile, underline_offset)),
                index_field(index, offsetof(FontIndexFile, underline_thickness)),
                index_field(index, offsetof(FontIndexFile, last_glyph)), glyph_file_size(index), bdy.size(), kerned);
  out += line;
  for (int code = 1; code < FontCodeCount; ++code) {
    int glyph = glyph_number(index, code);
    if (!glyph) continue;
    GlyphRecord r = glyph_record(index, glyph);
    char shown[8];
    if (code >= 32 && code < 127)
      std::snprintf(shown, sizeof shown, " '%c'", code);
    else
      shown[0] = '\0';
    std::snprintf(line, sizeof line,
                  "code %d%s: glyph %d, advance %d, baseline %d, top %d, offset %u, classes left %d right %d\n", code,
                  shown, glyph, r.advance, r.baseline, r.top, r.data_offset, r.left_class, r.right_class);
    out += line;
    // Rows padded with blanks to the advance or the widest row.
    std::vector<std::string> rows = glyph_rows(bdy, r.data_offset);
    // A negative advance counts as 0, since converting it to an unsigned size would give an
    // enormous width.
    std::size_t width = r.advance > 0 ? static_cast<std::size_t>(r.advance) : 0;
    for (const std::string& row : rows) width = std::max(width, row.size());
    // Labels start at the record's top: two rows with top 3 are numbered 3 and 4.
    int row_number = r.top;
    for (std::string& row : rows) {
      // Only pads, never cuts, because width is at least the size of the longest row.
      row.resize(width, '.');
      std::snprintf(line, sizeof line, "%4d ", row_number++);
      out += line;
      // Appended directly, as a wide row would not fit the 256 bytes of line.
      out += row;
      out += '\n';
    }
  }
  return out;
}

}  // namespace lf
