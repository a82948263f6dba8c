// A graphics presenter that keeps what the program showed: a copy of display
// memory at every wait, the number of scroll frames, the mode switches and
// the tones. Installs itself (and the adapter) while it lives.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics_presenter.h"
#include "platform/video.h"

namespace lf::test {

class MemoryDisplay : public GraphicsPresenter {
 public:
  explicit MemoryDisplay(int adapter_code = CgaAdapter);  // also clears display memory
  ~MemoryDisplay() override;

  void open(int) override { ++opened; }
  void close() override { ++closed; }
  void present(const uint8_t* memory, int adapter_code, PresentReason reason) override;
  void tone(int frequency, int ticks) override { tones.emplace_back(frequency, ticks); }
  // As a window: while `window` is set its keys feed the key stream.
  bool gives_keys() const override { return window; }
  DisplayOutputFailure failure() const override { return fails_with; }
  int poll_key() override;

  using Memory = std::array<uint8_t, DisplayMemorySize>;
  std::vector<Memory> waits;  // display memory at each wait
  int scroll_frames = 0;      // frames shown for scroll steps
  int opened = 0, closed = 0;
  std::vector<std::pair<int, int>> tones;  // (frequency, ticks)
  bool window = false;
  std::deque<int> window_keys;      // keys typed into the window
  DisplayOutputFailure fails_with;  // as an output the pictures cannot be written to

  // Whether pixel (x, y) is lit in the live display memory (or a copy).
  static bool lit(int x, int y, const uint8_t* memory = nullptr);
  // The screen rows that hold a lit pixel, as "a..b c ..." ranges.
  static std::string lit_rows(const uint8_t* memory = nullptr);
};

}  // namespace lf::test
