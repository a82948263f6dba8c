// The display adapter over emulated display memory. The presenter is made on
// the adapter test from the environment: LUMAFOIL_DISPLAY=png:DIR for
// snapshots, terminal, sixel, kitty or blocks for pictures on the terminal,
// sixel:FILE for sixel images in a file, otherwise an SDL window when a
// display server answers.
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

std::unique_ptr<GraphicsPresenter> owned;  // made from the environment
GraphicsPresenter* installed = nullptr;    // a test's

GraphicsPresenter* current() { return installed ? installed : owned.get(); }

// Hands a presenter's failure to the program.
void check_failure(GraphicsPresenter& p) {
  if (!display_output_failed) return;
  if (DisplayOutputFailure f = p.failure(); f.error != 0) display_output_failed(f.name, f.error);
}

bool monochrome(int code) { return code == MonochromeAdapter; }

// The forms of LUMAFOIL_DISPLAY. A prefix form ends in ':' and takes the
// rest of the value as its target.
enum class DisplayForm { Window, Png, Terminal, Sixel, Kitty, Blocks, SixelFile, Unknown };
struct DisplayFormEntry {
  const char* word;
  DisplayForm form;
};
constexpr DisplayFormEntry DisplayForms[] = {
    {"png:", DisplayForm::Png},    {"sixel:", DisplayForm::SixelFile}, {"terminal", DisplayForm::Terminal},
    {"sixel", DisplayForm::Sixel}, {"kitty", DisplayForm::Kitty},      {"blocks", DisplayForm::Blocks},
};

// Why the last presenter asked for could not be had, where its maker says.
std::string refusal;

// The form of the setting and, for a prefix form, its target.
DisplayForm display_form(std::string& target) {
  const char* value = std::getenv("LUMAFOIL_DISPLAY");
  if (!value || !*value) return DisplayForm::Window;
  for (const DisplayFormEntry& e : DisplayForms) {
    std::size_t n = std::strlen(e.word);
    bool prefix = e.word[n - 1] == ':';
    if (prefix ? std::strncmp(value, e.word, n) == 0 : std::strcmp(value, e.word) == 0) {
      target = value + (prefix ? n : 0);
      return e.form;
    }
  }
  return DisplayForm::Unknown;
}

// The presenter the environment asks for, or null.
std::unique_ptr<GraphicsPresenter> presenter_from_environment() {
  std::string target;
  switch (display_form(target)) {
    case DisplayForm::Window: return make_sdl_presenter();
    case DisplayForm::Png: return make_png_presenter(target);
    case DisplayForm::Terminal: return make_terminal_presenter(TerminalPicture::Automatic, refusal);
    case DisplayForm::Sixel: return make_terminal_presenter(TerminalPicture::Sixel, refusal);
    case DisplayForm::Kitty: return make_terminal_presenter(TerminalPicture::Kitty, refusal);
    case DisplayForm::Blocks: return make_terminal_presenter(TerminalPicture::Blocks, refusal);
    case DisplayForm::SixelFile: return target.empty() ? nullptr : make_sixel_presenter(target);
    case DisplayForm::Unknown: return nullptr;
  }
  return nullptr;
}

// Text mode memory: blanks with attribute 07h (2000 words, 80 by 25).
void fill_text_blanks() {
  for (int i = 0; i < 4000; i += 2) {
    memory[i] = 0x20;
    memory[i + 1] = 0x07;
  }
}

}  // namespace

void (*display_output_failed)(const std::string& name, int error) = nullptr;

uint8_t* display_memory() { return memory; }

int display_width(int code) { return monochrome(code) ? 720 : 640; }
int display_height(int code) { return monochrome(code) ? 348 : 200; }
int display_bytes_per_row(int code) { return monochrome(code) ? 90 : 80; }

int display_row_address(int code, int y) {
  if (monochrome(code)) return (y % 4) * 0x2000 + (y / 4) * 90;
  return (y % 2) * 0x2000 + (y / 2) * 80;
}

std::string display_setting_problem() {
  std::string target;
  if (display_form(target) != DisplayForm::Unknown) return "";
  return std::string("LUMAFOIL_DISPLAY=") + std::getenv("LUMAFOIL_DISPLAY") +
         " is not known: use png:DIR (pictures in DIR), terminal (this terminal, with what it draws), "
         "sixel, kitty or blocks (this terminal, with that), or sixel:FILE (sixel images into FILE), or leave it "
         "unset for a window";
}

std::string display_refusal() { return refusal; }

int adapter_missing(int code) {
  if (code != CgaAdapter && code != MonochromeAdapter) return 1;
  if (current()) return 0;
  refusal.clear();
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
    if (GraphicsPresenter* p = current(); p && opening) {
      p->open(adapter);
      check_failure(*p);
    }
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
  if (p && mode == 6) {
    p->present(memory, adapter, reason);
    check_failure(*p);
  }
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
