// The graphics screen in an SDL2 window: the one-bit display memory scaled
// to a 4:3 picture (letterboxed when the window has another shape),
// resizable, F11 for full screen on the display it is on, opened on the
// display LUMAFOIL_SCREEN names (a second monitor for a talk). Each scroll
// step is one frame in step with the display refresh (vsync), so a smooth
// scroll is seen row by row; at
// waits and polls a frame is drawn only when the picture or the window has
// changed, so a wait costs next to nothing. The mouse pointer is hidden over
// the picture and shown while the mouse moves. The window's keys become PC
// key codes; closing it counts as Esc. Tones are a square wave through SDL
// audio, or the terminal bell without audio.
#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics_presenter.h"
#include "platform/shared_library.h"
#include "platform/tone.h"
#include "platform/video.h"

namespace lf {
namespace {

// The functions of SDL the window uses, taken from the library when the
// first window is asked for (shared_library.h), so that a run with no window
// never maps SDL and the libraries it needs.
#define LUMAFOIL_SDL_FUNCTIONS(F) \
  F(ClearQueuedAudio)             \
  F(CloseAudioDevice)             \
  F(CreateRenderer)               \
  F(CreateTexture)                \
  F(CreateWindow)                 \
  F(Delay)                        \
  F(DestroyRenderer)              \
  F(DestroyTexture)               \
  F(DestroyWindow)                \
  F(GetNumVideoDisplays)          \
  F(GetQueuedAudioSize)           \
  F(GetWindowFlags)               \
  F(GetWindowWMInfo)              \
  F(Init)                         \
  F(InitSubSystem)                \
  F(OpenAudioDevice)              \
  F(PauseAudioDevice)             \
  F(PollEvent)                    \
  F(QueueAudio)                   \
  F(Quit)                         \
  F(RenderClear)                  \
  F(RenderCopy)                   \
  F(RenderPresent)                \
  F(RenderSetLogicalSize)         \
  F(SetHintWithPriority)          \
  F(SetRenderDrawColor)           \
  F(SetWindowFullscreen)          \
  F(ShowCursor)                   \
  F(StartTextInput)               \
  F(StopTextInput)                \
  F(UpdateTexture)

struct SdlFunctions {
#define LUMAFOIL_SDL_FIELD(name) decltype(&SDL_##name) name = nullptr;
  LUMAFOIL_SDL_FUNCTIONS(LUMAFOIL_SDL_FIELD)
#undef LUMAFOIL_SDL_FIELD
};

const SdlFunctions* sdl = nullptr;  // set by load_sdl, for the rest of the process

// True when SDL's library is loaded with every function of the table; false
// (no window, as with no display server) when it cannot be.
bool load_sdl() {
  sdl = load_function_table<SdlFunctions>("libSDL2-2.0.so.0", [](void* library, SdlFunctions& table) {
#define LUMAFOIL_SDL_RESOLVE(name) \
  if (!resolve_function(library, "SDL_" #name, table.name)) return false;
    LUMAFOIL_SDL_FUNCTIONS(LUMAFOIL_SDL_RESOLVE)
#undef LUMAFOIL_SDL_RESOLVE
    return true;
  });
  return sdl != nullptr;
}

constexpr int PictureWidth = 960, PictureHeight = 720;  // the window's first size, 4:3
constexpr int PollFrameMs = 30;                         // a poll shows a new frame at most this often
constexpr int PointerShownMs = 2000;                    // the pointer hides again this long after the mouse stops
constexpr int AudioRate = 22050;
constexpr uint32_t Lit = 0xFFFFFFFF, Dark = 0xFF000000;

// Keys that give no character: 123 + their PC scan code.
int extended_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_F1:
    case SDLK_F2:
    case SDLK_F3:
    case SDLK_F4:
    case SDLK_F5:
    case SDLK_F6:
    case SDLK_F7:
    case SDLK_F8:
    case SDLK_F9:
    case SDLK_F10: return 182 + (key - SDLK_F1);
    case SDLK_HOME: return 194;
    case SDLK_UP: return 195;
    case SDLK_PAGEUP: return 196;
    case SDLK_LEFT: return 198;
    case SDLK_RIGHT: return 200;
    case SDLK_END: return 202;
    case SDLK_DOWN: return 203;
    case SDLK_PAGEDOWN: return 204;
    case SDLK_INSERT: return 205;
    case SDLK_DELETE: return 206;
    default: return -1;
  }
}

// Keys with a control character.
int control_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return 27;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    default: return -1;
  }
}

// What ended the window's X connection: 0 while it works, ECONNRESET when
// its server has gone (killed, or its session ended), EPROTO when the
// server refused a request (as it does for a window it is tearing down).
// Xlib's own answer to either is exit(), without a message of the program,
// and SDL's teardown there then waits for the gone server's events for
// ever; instead the failure is kept, SDL is not called again, and the show
// ends with 144.
int x_failure = 0;

int note_x_connection_lost(Display*) {
  x_failure = ECONNRESET;
  return 0;
}
void mark_x_connection_lost(Display*, void*) { x_failure = ECONNRESET; }
int note_x_request_refused(Display*, XErrorEvent*) {
  if (!x_failure) x_failure = EPROTO;
  return 0;
}

// Has Xlib keep the failures of the window's connection instead of
// printing its lines and exiting (a libX11 without the exit handler keeps
// its own way).
void watch_x_connection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl->GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  void* x11 = open_shared_library("libX11.so.6");
  void (*set_exit_handler)(Display*, void (*)(Display*, void*), void*) = nullptr;
  int (*(*set_io_handler)(int (*)(Display*)))(Display*) = nullptr;
  int (*(*set_error_handler)(int (*)(Display*, XErrorEvent*)))(Display*, XErrorEvent*) = nullptr;
  if (!x11 || !resolve_function(x11, "XSetIOErrorExitHandler", set_exit_handler) ||
      !resolve_function(x11, "XSetIOErrorHandler", set_io_handler) ||
      !resolve_function(x11, "XSetErrorHandler", set_error_handler))
    return;
  set_io_handler(note_x_connection_lost);
  set_exit_handler(info.info.x11.display, mark_x_connection_lost, nullptr);
  set_error_handler(note_x_request_refused);
}

class SdlPresenter final : public GraphicsPresenter {
 public:
  ~SdlPresenter() override {
    if (x_failure) return;
    close();
    if (audio_) sdl->CloseAudioDevice(audio_);
    sdl->Quit();
  }

  void open(int adapter_code) override {
    if (x_failure) return;
    int w = display_width(adapter_code), h = display_height(adapter_code);
    if (!window_) {
      int place = SDL_WINDOWPOS_CENTERED_DISPLAY(chosen_display());
      window_ = sdl->CreateWindow("Lumafoil", place, place, PictureWidth, PictureHeight, SDL_WINDOW_RESIZABLE);
      if (!window_) return;
      watch_x_connection(window_);
      renderer_ = sdl->CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
      if (!renderer_) renderer_ = sdl->CreateRenderer(window_, -1, 0);
      if (!renderer_) return close();
      sdl->RenderSetLogicalSize(renderer_, PictureWidth, PictureHeight);
      sdl->StartTextInput();
      sdl->ShowCursor(SDL_DISABLE);
      pointer_shown_ = false;
    }
    if (!texture_ || w != texture_width_ || h != texture_height_) {
      if (texture_) sdl->DestroyTexture(texture_);
      texture_ = sdl->CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      texture_width_ = w;
      texture_height_ = h;
      pixels_.assign(static_cast<std::size_t>(w) * h, Dark);
    }
    stale_ = true;
  }

  void close() override {
    if (x_failure) texture_ = nullptr, renderer_ = nullptr, window_ = nullptr;
    if (texture_) sdl->DestroyTexture(texture_);
    if (renderer_) sdl->DestroyRenderer(renderer_);
    if (window_) {
      sdl->StopTextInput();
      sdl->DestroyWindow(window_);
    }
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    keys_.clear();
    pointer_shown_ = false;
  }

  void present(const uint8_t* memory, int adapter_code, PresentReason reason) override {
    pump();
    if (!texture_ || x_failure) return;
    auto now = std::chrono::steady_clock::now();
    if (reason == PresentReason::Poll && now - last_frame_ < std::chrono::milliseconds(PollFrameMs)) return;
    // Scroll steps always make a frame, which paces a smooth scroll by the
    // refresh; otherwise only a change is drawn.
    int w = texture_width_, h = texture_height_, row_bytes = display_bytes_per_row(adapter_code);
    std::size_t used = static_cast<std::size_t>(display_row_address(adapter_code, h - 1) + row_bytes);
    bool same = shown_.size() == used && std::memcmp(shown_.data(), memory, used) == 0;
    if (reason != PresentReason::ScrollStep && same && !stale_) return;
    last_frame_ = now;
    stale_ = false;
    if (!same) shown_.assign(memory, memory + used);
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = memory + display_row_address(adapter_code, y);
      uint32_t* out = pixels_.data() + static_cast<std::size_t>(y) * w;
      for (int b = 0; b < row_bytes; ++b)
        for (int bit = 0; bit < 8; ++bit) out[b * 8 + bit] = (row[b] & (0x80 >> bit)) ? Lit : Dark;
    }
    sdl->UpdateTexture(texture_, nullptr, pixels_.data(), w * static_cast<int>(sizeof(uint32_t)));
    sdl->SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl->RenderClear(renderer_);
    sdl->RenderCopy(renderer_, texture_, nullptr, nullptr);
    sdl->RenderPresent(renderer_);
  }

  bool gives_keys() const override { return window_ != nullptr && !x_failure; }

  // The display server (DISPLAY), once its connection has failed.
  DisplayOutputFailure failure() const override {
    if (!x_failure) return {};
    const char* display = std::getenv("DISPLAY");
    return {display ? display : "", x_failure};
  }

  int poll_key() override {
    pump();
    if (keys_.empty()) return -1;
    int k = keys_.front();
    keys_.pop_front();
    return k;
  }

  void tone(int frequency, int ticks) override {
    if (sound_off()) return;
    if (!audio_ready()) return ring_terminal_bell(ticks);
    int samples = static_cast<int>(static_cast<int64_t>(ticks) * AudioRate * 10 / 182);
    std::vector<int16_t> wave(static_cast<std::size_t>(samples));
    int half = frequency > 0 ? AudioRate / (2 * frequency) : AudioRate;
    if (half < 1) half = 1;
    for (int i = 0; i < samples; ++i) wave[static_cast<std::size_t>(i)] = (i / half) % 2 ? -6000 : 6000;
    sdl->ClearQueuedAudio(audio_);
    sdl->QueueAudio(audio_, wave.data(), static_cast<uint32_t>(wave.size() * sizeof(int16_t)));
    sdl->PauseAudioDevice(audio_, 0);
    // The tone lasts its ticks before the program goes on, as the speaker's did.
    while (sdl->GetQueuedAudioSize(audio_) > 0) sdl->Delay(5);
  }

 private:
  // The display LUMAFOIL_SCREEN names, counted from 1 (0-based here); the
  // first display when it is unset. A value that names no display is said
  // once on standard error and the first display taken.
  int chosen_display() {
    const char* value = std::getenv("LUMAFOIL_SCREEN");
    if (!value || !*value) return 0;
    int displays = sdl->GetNumVideoDisplays();
    char* end = nullptr;
    long n = std::strtol(value, &end, 10);
    if (*end == '\0' && n >= 1 && n <= displays) return static_cast<int>(n - 1);
    if (!screen_said_) {
      screen_said_ = true;
      // Through the notes, which wait while the editor's screen holds standard error.
      note_on_standard_error("LUMAFOIL_SCREEN=" + std::string(value) + " names no display (there " +
                             (displays == 1 ? "is " : "are ") + std::to_string(displays < 0 ? 0 : displays) +
                             ", counted from 1): the window opens on the first");
    }
    return 0;
  }

  // Full screen on the display the window is on now (the user may have
  // moved it to a second monitor), and back: SDL takes the display from the
  // window's place, the one holding its centre where it straddles two.
  // Desktop full screen keeps that display's mode, so no monitor switches.
  void toggle_full_screen() {
    bool full = sdl->GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl->SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    stale_ = true;
  }

  bool audio_ready() {
    if (audio_) return true;
    if (audio_failed_) return false;
    audio_failed_ = true;
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = AudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    audio_ = sdl->OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio_) return false;
    audio_failed_ = false;
    return true;
  }

  // Takes the window's events: keys into the queue, F11 and resizing here.
  void pump() {
    if (!window_ || x_failure) return;
    SDL_Event e;
    while (!x_failure && sdl->PollEvent(&e)) {
      switch (e.type) {
        case SDL_MOUSEMOTION:
          pointer_moved_ = std::chrono::steady_clock::now();
          if (!pointer_shown_) sdl->ShowCursor(SDL_ENABLE);
          pointer_shown_ = true;
          break;
        case SDL_QUIT: keys_.push_back(27); break;
        case SDL_KEYDOWN: {
          SDL_Keycode key = e.key.keysym.sym;
          if (key == SDLK_F11) {
            toggle_full_screen();
            break;
          }
          int k = extended_key(key);
          if (k < 0) k = control_key(key);
          if (k < 0 && (e.key.keysym.mod & KMOD_CTRL) && key >= SDLK_a && key <= SDLK_z) k = key - SDLK_a + 1;
          if (k >= 0) keys_.push_back(k);
          break;
        }
        case SDL_TEXTINPUT:
          for (char32_t c : decode_utf8(e.text.text)) {
            int code = unicode_to_cp437(c);
            if (code > 0) keys_.push_back(code);
          }
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            stale_ = true;  // the next poll redraws
            last_frame_ = {};
          }
          break;
        default: break;
      }
    }
    if (pointer_shown_ && !x_failure &&
        std::chrono::steady_clock::now() - pointer_moved_ >= std::chrono::milliseconds(PointerShownMs)) {
      sdl->ShowCursor(SDL_DISABLE);
      pointer_shown_ = false;
    }
  }

  static std::vector<char32_t> decode_utf8(const char* s) {
    std::vector<char32_t> out;
    for (auto p = reinterpret_cast<const unsigned char*>(s); *p;) {
      int more = *p >= 0xF0 ? 3 : *p >= 0xE0 ? 2 : *p >= 0xC0 ? 1 : 0;
      char32_t c = more ? static_cast<char32_t>(*p & (0x3F >> more)) : *p;
      ++p;
      for (int i = 0; i < more && (*p & 0xC0) == 0x80; ++i, ++p) c = (c << 6) | (*p & 0x3F);
      out.push_back(c);
    }
    return out;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0, texture_height_ = 0;
  std::vector<uint32_t> pixels_;
  std::vector<uint8_t> shown_;  // the display memory the last frame showed
  bool stale_ = true;           // the window needs a frame whatever the memory holds
  bool pointer_shown_ = false;
  std::chrono::steady_clock::time_point pointer_moved_{};
  std::deque<int> keys_;
  std::chrono::steady_clock::time_point last_frame_{};
  SDL_AudioDeviceID audio_ = 0;
  bool audio_failed_ = false;
  bool screen_said_ = false;
};

// A setting of the environment, or null when it is unset or empty.
const char* setting(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// Whether WAYLAND_DISPLAY names a socket that is there: a name relative to
// XDG_RUNTIME_DIR, or a path. Asking libwayland about one that is not only
// leaves its complaint on the terminal.
bool wayland_socket_exists() {
  const char* name = setting("WAYLAND_DISPLAY");
  if (!name) return false;
  std::string path = name;
  if (name[0] != '/') {
    const char* runtime = setting("XDG_RUNTIME_DIR");
    if (!runtime) return false;
    path = std::string(runtime) + "/" + name;
  }
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Starts SDL's video on the one driver named (over an empty SDL_VIDEODRIVER,
// which SDL would take as leave to try every driver it has).
bool start_video(const char* driver) {
  sdl->SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
  if (sdl->InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  sdl->Quit();
  return false;
}

}  // namespace

std::unique_ptr<GraphicsPresenter> make_sdl_presenter() {
  // SDL_VIDEODRIVER is the user's own choice, whatever it names. Otherwise
  // only a display server that answers counts as the adapter: left to
  // itself SDL would fall back to its offscreen or dummy driver, and the
  // show would run where nobody sees it and no key can end it.
  if (setting("SDL_VIDEODRIVER")) {
    if (!load_sdl() || sdl->Init(SDL_INIT_VIDEO) != 0) return nullptr;
    return std::make_unique<SdlPresenter>();
  }
  if (setting("DISPLAY") && load_sdl() && start_video("x11")) return std::make_unique<SdlPresenter>();
  if (wayland_socket_exists() && load_sdl() && start_video("wayland")) return std::make_unique<SdlPresenter>();
  return nullptr;
}

}  // namespace lf
