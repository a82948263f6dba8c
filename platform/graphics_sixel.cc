// The graphics screen on a terminal: LUMAFOIL_DISPLAY=sixel draws each frame
// as a sixel image, kitty as a kitty graphics image, blocks as block
// characters, and terminal takes the best the terminal says it has;
// sixel:FILE writes the sixel bytes to FILE for recording. Before the first
// frame the terminal is asked what it draws, the largest image it takes and
// its size in pixels (terminal_query.h); each frame is the largest 4:3
// picture that fits (picture_fit.h), in the middle, drawn at every wait and
// every scroll step, and again at once when the terminal is resized. The
// show runs on the terminal's alternate screen with the cursor hidden, so
// at the end the terminal is as it was: no picture over the prompt. Under
// lfedit, whose curses already holds the alternate screen, the picture is
// drawn on that screen and curses repaints it afterwards.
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

#include "platform/files.h"
#include "platform/graphics_presenter.h"
#include "platform/output_file.h"
#include "platform/picture_fit.h"
#include "platform/shared_library.h"
#include "platform/sixel_image.h"
#include "platform/terminal_link.h"
#include "platform/terminal_ncurses.h"
#include "platform/terminal_pictures.h"
#include "platform/terminal_query.h"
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

// What the presenter draws and where.
std::string cursor_to(int row, int col) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

class TerminalPresenter final : public GraphicsPresenter {
 public:
  TerminalPresenter(int fd, bool own_fd, TerminalPicture picture, std::unique_ptr<TerminalLink> link,
                    const TerminalAnswers& answers, std::string name = "standard output")
      : fd_(fd), own_fd_(own_fd), picture_(picture), link_(std::move(link)), answers_(answers), name_(std::move(name)) {
    // Pixels answered for the text area give the cell's size, which holds
    // when the window is resized later (the answer does not).
    TerminalSize size = link_ ? link_->size() : TerminalSize{};
    if (size.cols > 0 && size.rows > 0 && answers_.width > 0 && answers_.height > 0) {
      cell_w_ = answers_.width / size.cols;
      cell_h_ = answers_.height / size.rows;
    }
  }
  // A file that could not be opened: the show ends as it starts.
  explicit TerminalPresenter(DisplayOutputFailure failure)
      : fd_(-1), own_fd_(false), picture_(TerminalPicture::Sixel), failure_(std::move(failure)) {}
  ~TerminalPresenter() override {
    close();
    if (own_fd_) ::close(fd_);
  }
  DisplayOutputFailure failure() const override { return failure_; }

  void open(int) override {
    if (showing_) return;
    showing_ = true;
    fit_ = {};
    drawn_ = false;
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
    std::string end = picture_ == TerminalPicture::Kitty ? kitty_delete_sequence() : "";
    if (in_curses_) {
      put(end + CursesEndSequence);
      curses_terminal_drawn_over();
      return;
    }
    put(end + EndSequence);
    if (signal_fd == fd_) release_end_signals();
  }

  void present(const uint8_t* memory, int adapter_code, PresentReason reason) override {
    if (!showing_ || failure_.error != 0) return;
    // A resize is drawn at once, even at a poll: the wait for a key wakes
    // for it.
    bool resized = link_ && link_->resized();
    if (reason == PresentReason::Poll && !resized) return;
    // A terminal's sixel limit may follow its window (one terminal gives
    // its window's size): it is asked again after a resize.
    if (resized && picture_ == TerminalPicture::Sixel) {
      TerminalQuestions q;
      q.sixel = true;
      TerminalAnswers again = ask_terminal(*link_, q);
      if (again.limit_width > 0 && again.limit_height > 0) {
        answers_.limit_width = again.limit_width;
        answers_.limit_height = again.limit_height;
      }
    }
    // A terminal made smaller or larger gets the picture that fits it now,
    // on a cleared screen.
    TerminalGeometry terminal = geometry();
    PictureFit fit = picture_ == TerminalPicture::Blocks
                         ? fit_cells(terminal)
                         : fit_picture(adapter_code, terminal, picture_ == TerminalPicture::Sixel);
    std::string frame = drawn_ && (resized || fit != fit_) ? "\x1b[2J" : "";
    fit_ = fit;
    drawn_ = true;
    switch (picture_) {
      case TerminalPicture::Blocks: {
        std::vector<std::string> lines;
        if (!encode_block_frame(memory, adapter_code, fit.width, fit.height, lines)) return;
        for (std::size_t i = 0; i < lines.size(); ++i)
          frame += cursor_to(fit.row + static_cast<int>(i), fit.col) + lines[i];
        break;
      }
      case TerminalPicture::Kitty:
        frame += cursor_to(fit.row, fit.col);
        if (!encode_kitty_frame(memory, adapter_code, fit.width, fit.height, frame)) return;
        break;
      default:
        frame += cursor_to(fit.row, fit.col);
        if (!encode_sixel_frame(memory, adapter_code, fit.width, fit.height, frame)) return;
        break;
    }
    put(frame);
  }

 private:
  // The terminal as it stands: its window size now, with the pixels and the
  // image limit it answered at the start. A file being recorded takes the
  // size of the terminal on standard output, if any.
  TerminalGeometry geometry() const {
    TerminalSize size;
    if (link_) {
      size = link_->size();
    } else {
      winsize ws{};
      for (int fd : {fd_, 1})
        if (::isatty(fd) && ::ioctl(fd, TIOCGWINSZ, &ws) == 0) {
          size = {ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
          break;
        }
    }
    TerminalGeometry g;
    g.cols = size.cols;
    g.rows = size.rows;
    g.width = size.width > 0 ? size.width : size.cols * cell_w_;
    g.height = size.height > 0 ? size.height : size.rows * cell_h_;
    if (g.width <= 0 || g.height <= 0) g.width = g.height = 0;
    g.limit_width = answers_.limit_width;
    g.limit_height = answers_.limit_height;
    return g;
  }

  void put(const std::string& bytes) {
    // Output that refuses the bytes (a full disk, a closed terminal, a FIFO
    // whose reader quit) gets nothing more: the program ends the show.
    if (failure_.error != 0) return;
    errno = 0;
    if (write_to_descriptor(fd_, bytes.data(), bytes.size()) != bytes.size())
      failure_ = {name_, errno != 0 ? errno : EIO};
  }

  int fd_;
  bool own_fd_;
  TerminalPicture picture_;
  std::unique_ptr<TerminalLink> link_;
  TerminalAnswers answers_;
  int cell_w_ = 0, cell_h_ = 0;  // from the answered pixels, where the window size has none
  std::string name_;             // the file's name, or "standard output", for the message
  DisplayOutputFailure failure_;
  bool showing_ = false;
  bool in_curses_ = false;
  PictureFit fit_;      // where the last frame went
  bool drawn_ = false;  // a frame since the screen was cleared on opening
};

}  // namespace

bool encode_sixel_frame(const uint8_t* memory, int adapter_code, int width, int height, std::string& out) {
  // One palette index a pixel: 0 dark, 1 lit.
  std::vector<unsigned char> pixels = stretch_screen(memory, adapter_code, width, height);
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
  if (file.empty()) {
    std::string refusal;
    return make_terminal_presenter(TerminalPicture::Sixel, refusal);
  }
  int fd = -1;
  if (int e = open_streamed_output(file, fd); e != 0)
    return std::make_unique<TerminalPresenter>(DisplayOutputFailure{file, e});
  return std::make_unique<TerminalPresenter>(fd, true, TerminalPicture::Sixel, nullptr, TerminalAnswers{}, file);
}

std::unique_ptr<GraphicsPresenter> make_terminal_presenter(TerminalPicture picture, std::string& refusal) {
  return make_terminal_presenter(picture, 1, open_terminal_link(), refusal);
}

std::unique_ptr<GraphicsPresenter> make_terminal_presenter(TerminalPicture picture, int fd,
                                                           std::unique_ptr<TerminalLink> link, std::string& refusal) {
  refusal.clear();
  if (!link && picture == TerminalPicture::Automatic) {
    refusal = "standard output is no terminal to ask what pictures it draws";
    return nullptr;
  }
  TerminalAnswers answers;
  if (link) {
    // Questions only where the answer matters: the kind of picture, the
    // sixel limit, and the pixels where the window size has none.
    TerminalSize size = link->size();
    TerminalQuestions q;
    q.sixel = picture == TerminalPicture::Sixel || picture == TerminalPicture::Automatic;
    q.kitty = picture == TerminalPicture::Kitty || picture == TerminalPicture::Automatic;
    q.pixels = size.width <= 0 || size.height <= 0;
    answers = ask_terminal(*link, q);
    // A terminal that answers nothing at all is taken at its word for the
    // kind the setting names.
    if (picture == TerminalPicture::Automatic)
      picture = answers.sixel   ? TerminalPicture::Sixel
                : answers.kitty ? TerminalPicture::Kitty
                                : TerminalPicture::Blocks;
    else if (picture == TerminalPicture::Sixel && answers.attributes && !answers.sixel)
      refusal = "the terminal showed no sixel support";
    else if (picture == TerminalPicture::Kitty && answers.attributes && !answers.kitty)
      refusal = "the terminal did not answer for kitty graphics";
    if (!refusal.empty()) return nullptr;
  }
  bool loaded = picture == TerminalPicture::Sixel    ? load_sixel()
                : picture == TerminalPicture::Blocks ? load_block_library()
                                                     : true;
  // A library that cannot be loaded is no screen, as with no display at all.
  if (!loaded) return nullptr;
  return std::make_unique<TerminalPresenter>(fd, false, picture, std::move(link), answers);
}

}  // namespace lf
