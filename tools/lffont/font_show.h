// The text picture of a font's two files: its metrics, then every code that
// has a glyph with the glyph record and the glyph's rows drawn as '#' (ink)
// and '.' (blank), row numbers counted from the cell top. The files are read
// as the system reads them, so a damaged font shows what would be printed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lf {

// Each glyph row as text, read through the glyph reader from `offset`. A
// damaged font can hold rows of thousands of dots and thousands of rows, so
// at most `max_rows` rows of at most `max_width` dots are drawn.
constexpr std::size_t ShowMaxRows = 256;    // a cell has at most 255 rows
constexpr std::size_t ShowMaxWidth = 2000;  // wider than the widest printer line
std::vector<std::string> glyph_rows(const std::vector<uint8_t>& bdy, std::size_t offset,
                                    std::size_t max_rows = ShowMaxRows, std::size_t max_width = ShowMaxWidth);

// The whole picture; `key` must hold 2048 bytes.
std::string show_font(const std::string& name, const std::vector<uint8_t>& key, const std::vector<uint8_t>& bdy);

}  // namespace lf
