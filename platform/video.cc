// The display adapter over emulated display memory. The presenter is made on
// the adapter test from the environment: LUMAFOIL_DISPLAY=png:DIR for
// snapshots, otherwise an SDL window when a display server answers.
#include "platform/video.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/graphics_presenter.h"

namespace lf {
namespace {

uint8_t memory[DisplayMemorySize];
int adapter = CgaAdapter;
int mode = 2;

std::unique_ptr<GraphicsPresenter> owned;   // made from the environment
GraphicsPresenter* installed = nullptr;     // a test's

GraphicsPresenter* current() { return installed ? installed : owned.get(); }

bool monochrome(int code) { return code == MonochromeAdapter; }

// The presenter the environment asks for, or null.
std::unique_ptr<GraphicsPresenter> presenter_from_environment() {
  const char* display = std::getenv("LUMAFOIL_DISPLAY");
  if (display && std::strncmp(display, "png:", 4) == 0) {
    if (display[4] == '\0') return nullptr;
    return make_png_presenter(display + 4);
  }
  return make_sdl_presenter();
}

// Text mode memory: blanks with attribute 07h (2000 words, 80 by 25).
void fill_text_blanks() {
  for (int i = 0; i < 4000; i += 2) {
    memory[i] = 0x20;
    memory[i + 1] = 0x07;
  }
}

}  // namespace

uint8_t* display_memory() { return memory; }

int display_width(int code) { return monochrome(code) ? 720 : 640; }
int display_height(int code) { return monochrome(code) ? 348 : 200; }
int display_bytes_per_row(int code) { return monochrome(code) ? 90 : 80; }

int display_row_address(int code, int y) {
  if (monochrome(code)) return (y % 4) * 0x2000 + (y / 4) * 90;
  return (y % 2) * 0x2000 + (y / 2) * 80;
}

int adapter_missing(int code) {
  if (code != CgaAdapter && code != MonochromeAdapter) return 1;
  if (current()) return 0;
  owned = presenter_from_environment();
  return owned ? 0 : 1;
}

void set_display_adapter(int code) { adapter = code == MonochromeAdapter ? MonochromeAdapter : CgaAdapter; }
int display_adapter() { return adapter; }

void set_video_mode(int new_mode) {
  if (new_mode == 6) {
    std::memset(memory, 0, sizeof memory);
    bool opening = mode != 6;
    mode = 6;
    if (GraphicsPresenter* p = current(); p && opening) p->open(adapter);
  } else if (new_mode == 2) {
    std::memset(memory, 0, sizeof memory);
    fill_text_blanks();
    bool closing = mode == 6;
    mode = 2;
    if (GraphicsPresenter* p = current(); p && closing) p->close();
  }
}

int video_mode() { return mode; }

GraphicsPresenter* graphics_presenter() { return current(); }

void set_graphics_presenter(GraphicsPresenter* p) {
  installed = p;
  owned.reset();
  mode = 2;
}

void present_display(PresentReason reason) {
  GraphicsPresenter* p = current();
  if (p && mode == 6) p->present(memory, adapter, reason);
}

bool display_gives_keys() {
  GraphicsPresenter* p = current();
  return p && mode == 6 && p->gives_keys();
}

int display_poll_key() {
  GraphicsPresenter* p = current();
  return p && mode == 6 ? p->poll_key() : -1;
}

}  // namespace lf
