// A small font index built in memory for composition tests: every glyph 10
// dots wide except blank 6, apostrophe and i 4, digit 8 12; cell height 20,
// the capital A's baseline 15; the pair A V kerns by 3 dots.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lf::test {

std::vector<uint8_t> make_test_font_index(int cell_height = 20);

// Registers a font named `name` whose index is already loaded (from the heap
// budget, as the font table expects); returns its entry number.
int install_test_font(const std::string& name, int cell_height = 20);

}  // namespace lf::test
