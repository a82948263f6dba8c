// The graphics screen as sixel images, for a show on a terminal that draws
// them (a console, or over ssh): LUMAFOIL_DISPLAY=sixel writes each frame to
// standard output, sixel:FILE the same bytes to FILE for recording. A frame
// is the whole screen, each dot a block of sx by sy pixels, drawn at every
// wait and every scroll step, from the terminal's top left corner. The show
// runs on the terminal's alternate screen with the cursor hidden, so at the
// end the terminal is as it was: no picture over the prompt. Under lfedit,
// whose curses already holds the alternate screen, the picture is drawn on
// that screen and curses repaints it afterwards.
#include <fcntl.h>
#include <signal.h>
#include <sixel.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics_presenter.h"
#include "platform/shared_library.h"
#include "platform/sixel_image.h"
#include "platform/terminal_ncurses.h"
#include "platform/video.h"

namespace lf {
namespace {

// The functions of libsixel the images use, taken from the library when the
// first frame is encoded or decoded (shared_library.h), so that a run with
// no sixel screen never maps libsixel and the libraries it needs.
#define LUMAFOIL_SIXEL_FUNCTIONS(F) \
  F(output_new)                     \
  F(output_unref)                   \
  F(dither_new)                     \
  F(dither_set_palette)             \
  F(dither_set_pixelformat)         \
  F(dither_unref)                   \
  F(encode)                         \
  F(decode_raw)

struct SixelFunctions {
#define LUMAFOIL_SIXEL_FIELD(name) decltype(&sixel_##name) name = nullptr;
  LUMAFOIL_SIXEL_FUNCTIONS(LUMAFOIL_SIXEL_FIELD)
#undef LUMAFOIL_SIXEL_FIELD
};

const SixelFunctions* sixel = nullptr;  // set by load_sixel, for the rest of the process

// True when libsixel is loaded with every function of the table; false (no
// sixel screen, as with no display) when it cannot be.
bool load_sixel() {
  sixel = load_function_table<SixelFunctions>("libsixel.so.1", [](void* library, SixelFunctions& table) {
#define LUMAFOIL_SIXEL_RESOLVE(name) \
  if (!resolve_function(library, "sixel_" #name, table.name)) return false;
    LUMAFOIL_SIXEL_FUNCTIONS(LUMAFOIL_SIXEL_RESOLVE)
#undef LUMAFOIL_SIXEL_RESOLVE
    return true;
  });
  return sixel != nullptr;
}

// Alternate screen, cursor hidden, cleared; and back again. Inside curses
// only the clearing and the cursor.
constexpr char StartSequence[] = "\x1b[?1049h\x1b[?25l\x1b[2J";
constexpr char EndSequence[] = "\x1b[2J\x1b[?25h\x1b[?1049l";
constexpr char CursesStartSequence[] = "\x1b[?25l\x1b[2J";
constexpr char CursesEndSequence[] = "\x1b[2J\x1b[?25h";

// Writes all of `size` bytes; false when the output refuses them.
bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The terminal's end sequence on a signal that ends the program while the
// picture is up, then the handler that was there before (which gives the
// terminal its input mode back and ends the program).
int signal_fd = -1;
constexpr int EndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
struct sigaction previous_actions[std::size(EndSignals)];

void end_on_signal(int sig) {
  if (signal_fd >= 0) {
    ssize_t written = ::write(signal_fd, EndSequence, sizeof EndSequence - 1);
    (void)written;
  }
  for (std::size_t i = 0; i < std::size(EndSignals); ++i)
    if (EndSignals[i] == sig) ::sigaction(sig, &previous_actions[i], nullptr);
  ::raise(sig);
}

void catch_end_signals(int fd) {
  signal_fd = fd;
  struct sigaction a {};
  a.sa_handler = end_on_signal;
  sigemptyset(&a.sa_mask);
  for (std::size_t i = 0; i < std::size(EndSignals); ++i) ::sigaction(EndSignals[i], &a, &previous_actions[i]);
}

void release_end_signals() {
  if (signal_fd < 0) return;
  for (std::size_t i = 0; i < std::size(EndSignals); ++i) ::sigaction(EndSignals[i], &previous_actions[i], nullptr);
  signal_fd = -1;
}

int sixel_write(char* data, int size, void* out) {
  static_cast<std::string*>(out)->append(data, static_cast<std::size_t>(size));
  return 0;
}

class SixelPresenter final : public GraphicsPresenter {
 public:
  SixelPresenter(int fd, bool own_fd) : fd_(fd), own_fd_(own_fd) {}
  ~SixelPresenter() override {
    close();
    if (own_fd_) ::close(fd_);
  }

  void open(int adapter_code) override {
    scale_ = sixel_scale(adapter_code, terminal_pixels());
    if (showing_) return;
    showing_ = true;
    // A file records the terminal's bytes; only a terminal on standard
    // output shares its screen with curses.
    in_curses_ = curses_has_terminal() && ::isatty(fd_);
    if (in_curses_) return put(CursesStartSequence);
    if (::isatty(fd_)) catch_end_signals(fd_);
    put(StartSequence);
  }

  void close() override {
    if (!showing_) return;
    showing_ = false;
    if (in_curses_) {
      put(CursesEndSequence);
      curses_terminal_drawn_over();
      return;
    }
    put(EndSequence);
    if (signal_fd == fd_) release_end_signals();
  }

  void present(const uint8_t* memory, int adapter_code, PresentReason reason) override {
    if (!showing_ || reason == PresentReason::Poll) return;
    // A terminal made smaller or larger during the show gets the scale
    // that fits it now, on a cleared screen.
    SixelScale scale = sixel_scale(adapter_code, terminal_pixels());
    std::string frame = scale.sx != scale_.sx || scale.sy != scale_.sy ? "\x1b[2J\x1b[H" : "\x1b[H";
    scale_ = scale;
    if (!encode_sixel_frame(memory, adapter_code, scale_, frame)) return;
    put(frame);
  }

 private:
  // The terminal's size in pixels, from standard output (or the file when
  // it is a terminal itself); 0 by 0 where none reports one.
  TerminalPixels terminal_pixels() const {
    winsize ws{};
    for (int fd : {fd_, 1})
      if (::isatty(fd) && ::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0)
        return {ws.ws_xpixel, ws.ws_ypixel, ws.ws_row};
    return {};
  }

  void put(const std::string& bytes) {
    // Output that refuses the bytes (a full disk, a closed terminal) is said
    // once; the show goes on.
    if (!write_all(fd_, bytes.data(), bytes.size()) && !complained_) {
      complained_ = true;
      std::string text = std::string(program_invocation_short_name) + ": cannot write the sixel images\n";
      ssize_t written = ::write(2, text.data(), text.size());
      (void)written;
    }
  }

  int fd_;
  bool own_fd_;
  bool showing_ = false;
  bool in_curses_ = false;
  bool complained_ = false;
  SixelScale scale_;
};

}  // namespace

SixelScale sixel_scale(int adapter_code, TerminalPixels terminal) {
  int w = display_width(adapter_code), h = display_height(adapter_code);
  // The screen is shown 4:3, so a dot is this many times taller than wide.
  double tall = 3.0 * w / (4.0 * h);
  auto rows_for = [tall](int sx) { return std::max(1, static_cast<int>(std::lround(sx * tall))); };
  SixelScale scale{1, rows_for(1)};
  if (terminal.width <= 0 || terminal.height <= 0) return scale;
  // One text row stays free below the picture, so that drawing it never
  // scrolls the terminal.
  int height = terminal.height - (terminal.rows > 0 ? terminal.height / terminal.rows : 0);
  if (h * scale.sy > height) {
    scale.sy = std::max(1, height / h);
    return scale;
  }
  for (int sx = 2; w * sx <= terminal.width && h * rows_for(sx) <= height; ++sx) scale = {sx, rows_for(sx)};
  return scale;
}

bool encode_sixel_frame(const uint8_t* memory, int adapter_code, SixelScale scale, std::string& out) {
  int w = display_width(adapter_code), h = display_height(adapter_code);
  int width = w * scale.sx, height = h * scale.sy;
  // One palette index a pixel: 0 dark, 1 lit.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = memory + display_row_address(adapter_code, y);
    unsigned char* line = pixels.data() + static_cast<std::size_t>(y) * scale.sy * width;
    for (int x = 0; x < w; ++x) {
      unsigned char lit = (row[x / 8] & (0x80 >> (x % 8))) ? 1 : 0;
      for (int i = 0; i < scale.sx; ++i) line[x * scale.sx + i] = lit;
    }
    for (int r = 1; r < scale.sy; ++r) std::copy(line, line + width, line + static_cast<std::size_t>(r) * width);
  }
  if (!load_sixel()) return false;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  bool ok = SIXEL_SUCCEEDED(sixel->output_new(&output, sixel_write, &out, nullptr)) &&
            SIXEL_SUCCEEDED(sixel->dither_new(&dither, 2, nullptr));
  if (ok) {
    unsigned char palette[6] = {0, 0, 0, 255, 255, 255};
    sixel->dither_set_palette(dither, palette);
    sixel->dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    ok = SIXEL_SUCCEEDED(sixel->encode(pixels.data(), width, height, 1, dither, output));
  }
  if (dither) sixel->dither_unref(dither);
  if (output) sixel->output_unref(output);
  return ok;
}

bool decode_sixel_image(const std::string& bytes, DecodedSixel& image) {
  if (!load_sixel()) return false;
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int width = 0, height = 0, colours = 0;
  std::string copy = bytes;  // the decoder takes a writable buffer
  SIXELSTATUS status = sixel->decode_raw(reinterpret_cast<unsigned char*>(copy.data()), static_cast<int>(copy.size()),
                                         &pixels, &width, &height, &palette, &colours, nullptr);
  bool ok = SIXEL_SUCCEEDED(status) && pixels && palette && width > 0 && height > 0;
  if (ok) {
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
      int c = pixels[i] < colours ? pixels[i] : 0;
      int brightness = palette[c * 3] + palette[c * 3 + 1] + palette[c * 3 + 2];
      image.pixels[i] = brightness > 3 * 127 ? 255 : 0;
    }
  }
  std::free(pixels);
  std::free(palette);
  return ok;
}

std::unique_ptr<GraphicsPresenter> make_sixel_presenter(const std::string& file) {
  // Without libsixel there is no sixel screen, before anything is written.
  if (!load_sixel()) return nullptr;
  if (file.empty()) return std::make_unique<SixelPresenter>(1, false);
  // A new file, or an existing one emptied, as a shell's > does; never
  // through a symbolic link.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  return std::make_unique<SixelPresenter>(fd, true);
}

}  // namespace lf
