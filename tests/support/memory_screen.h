// A text presenter that keeps every screen the program showed (one per wait
// for a key) and the tones it played, for tests to read back exactly.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal_screen.h"

namespace lf::test {

class MemoryScreen : public TextPresenter {
 public:
  MemoryScreen();  // installs itself and sets 80 by 25 text mode
  ~MemoryScreen() override;
  void present(const uint8_t* memory, int cursor_col, int cursor_row, bool cursor_on) override;
  void tone(int frequency, int ticks) override { tones.emplace_back(frequency, ticks); }

  using Screen = std::array<uint8_t, TextMemorySize>;
  std::vector<Screen> shown;               // every presented screen
  std::vector<std::pair<int, int>> tones;  // (frequency, ticks)

  // The characters of a row of a presented screen (the live display memory
  // when `screen` is null), trailing blanks removed.
  static std::string row(const Screen* screen, int row);
  std::string live_row(int r) const { return row(nullptr, r); }
  // True when some presented screen had a row equal to `text`.
  bool showed_row(const std::string& text) const;
  // True when some presented screen began with the rows `rows`.
  bool showed_rows(const std::vector<std::string>& rows) const;
  // True when some presented screen had a row containing `text`.
  bool showed(const std::string& text) const;
};

}  // namespace lf::test
