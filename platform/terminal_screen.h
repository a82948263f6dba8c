// What shows the editor's text screen to the user and sounds its tones. The
// text display memory itself lives in screen/; a presenter only copies it out.
#pragma once
#include <cstdint>

namespace lf {

constexpr int TextColumns = 80;
constexpr int TextRows = 25;
// Display memory as on the PC: per cell a code page 437 character byte
// followed by its attribute byte, row by row.
constexpr int TextMemorySize = TextColumns * TextRows * 2;

class TextPresenter {
 public:
  virtual ~TextPresenter() = default;
  // Shows the whole display memory with the cursor (hidden when !cursor_on).
  virtual void present(const uint8_t* memory, int cursor_col, int cursor_row, bool cursor_on) = 0;
  // A square-wave tone of `frequency` Hz lasting `ticks` clock ticks (1/18.2 s).
  virtual void tone(int frequency, int ticks) = 0;
};

}  // namespace lf
