// What shows the emulated graphics display memory to the user: an SDL
// window, PNG snapshots in a folder, or a test's in-memory recorder. The
// memory itself belongs to video.h; a presenter only copies it out.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace lf {

// An output a presenter could not write: its name (a file, or the folder
// its pictures go to) and the host's errno. error 0: none.
struct DisplayOutputFailure {
  std::string name;
  int error = 0;
};

// Why the display is being shown.
enum class PresentReason {
  Wait,        // the program begins to wait for a key or for time
  ScrollStep,  // one step of a scroll: one frame in step with the display refresh
  Poll,        // a keyboard poll while drawing; a presenter may skip it
};

class GraphicsPresenter {
 public:
  virtual ~GraphicsPresenter() = default;
  // Graphics mode was set for the adapter (1: 640 by 200, 2: 720 by 348).
  virtual void open(int adapter_code) = 0;
  // Text mode was set: the graphics picture goes away.
  virtual void close() = 0;
  // Shows `memory` laid out as the adapter's display memory (video.h).
  virtual void present(const uint8_t* memory, int adapter_code, PresentReason reason) = 0;
  // True while the presenter has a window whose keys feed the key stream.
  virtual bool gives_keys() const { return false; }
  // The next key typed into the window, or KeyNone (key_source.h).
  virtual int poll_key() { return -1; }
  // What the presenter could not write. Once that happened it writes
  // nothing more: the pictures after it would be lost, so the program ends
  // the show (video.h: display_output_failed).
  virtual DisplayOutputFailure failure() const { return {}; }
  // A tone of `frequency` Hz for `ticks` clock ticks; the default rings the
  // terminal bell (tone.h).
  virtual void tone(int frequency, int ticks);
};

// An SDL2 window, or null when there is no display server to open one on.
std::unique_ptr<GraphicsPresenter> make_sdl_presenter();
// Snapshots as DIR/screen-0001.png, ... at every wait, each written by the
// rule of every output (output_file.h); DIR is made when it is missing. A
// folder that cannot be made, or a snapshot that cannot be written, is the
// presenter's failure(). Null for an empty DIR.
std::unique_ptr<GraphicsPresenter> make_png_presenter(const std::string& dir);
// Sixel images at every wait and scroll step: on the terminal (standard
// output) for an empty `file`, else into that file as they are drawn
// (open_streamed_output in output_file.h). A file that cannot be opened, or
// a write it refuses, is the presenter's failure(). Null when there is no
// libsixel.
std::unique_ptr<GraphicsPresenter> make_sixel_presenter(const std::string& file);

class TerminalLink;  // terminal_link.h

// The pictures a show draws on the terminal: Automatic takes sixel images
// where the terminal says it has them, else kitty graphics where it answers
// for them, else block characters.
enum class TerminalPicture { Automatic, Sixel, Kitty, Blocks };

// A show on the terminal on standard output, asked first what it draws and
// how large (terminal_query.h). Null, with `refusal` saying why ("the
// terminal showed no sixel support"), when it cannot show the picture asked
// for.
std::unique_ptr<GraphicsPresenter> make_terminal_presenter(TerminalPicture picture, std::string& refusal);
// The same over `link` (null: no terminal to ask), with the frames written
// to `fd`, which stays the caller's.
std::unique_ptr<GraphicsPresenter> make_terminal_presenter(TerminalPicture picture, int fd,
                                                           std::unique_ptr<TerminalLink> link, std::string& refusal);

}  // namespace lf
