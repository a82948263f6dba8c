/*
 * Copies each presented screen into a list and searches the copies row by row as text, so a test
 * can still find a screen that was later overwritten.
 */
#include "tests/support/memory_screen.h"

#include <cstring>

#include "screen/text_screen.h"

namespace lf::test {

MemoryScreen::MemoryScreen() {
  set_text_presenter(this);
  set_text_mode();
}

MemoryScreen::~MemoryScreen() { set_text_presenter(nullptr); }

void MemoryScreen::present(const uint8_t* memory, int, int, bool) {
  Screen s;
  std::memcpy(s.data(), memory, s.size());
  shown.push_back(s);
}

std::string MemoryScreen::row(const Screen* screen, int r) {
  const uint8_t* memory = screen ? screen->data() : text_screen.memory;
  std::string out;
  // Each cell takes two bytes, the character first: with 80 columns, row 2, column 5 is at (160 +
  // 5) * 2 = 330.
  for (int col = 0; col < TextColumns; ++col) out += static_cast<char>(memory[(r * TextColumns + col) * 2]);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Text with trailing blanks never matches, because row() strips them.
bool MemoryScreen::showed_row(const std::string& text) const {
  for (const Screen& s : shown)
    for (int r = 0; r < TextRows; ++r)
      if (row(&s, r) == text) return true;
  return false;
}

// An empty list matches as soon as one screen was presented.
bool MemoryScreen::showed_rows(const std::vector<std::string>& rows) const {
  for (const Screen& s : shown) {
    bool all = true;
    for (std::size_t r = 0; r < rows.size() && all; ++r) all = row(&s, static_cast<int>(r)) == rows[r];
    if (all) return true;
  }
  return false;
}

bool MemoryScreen::showed(const std::string& text) const {
  for (const Screen& s : shown)
    for (int r = 0; r < TextRows; ++r)
      if (row(&s, r).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace lf::test
