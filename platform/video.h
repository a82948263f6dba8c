// The display adapter: the adapter test, the switch between text and
// graphics mode (BIOS int 10h function 0, or the monochrome card's ports),
// and the emulated display memory at B800h (Color/Graphics Adapter, 16 KB)
// or B000h (720 by 348 monochrome graphics card, 32 KB). A graphics presenter
// shows that memory when the program waits and at every scroll step.
#pragma once
#include <cstdint>
#include <string>

namespace lf {

class GraphicsPresenter;
enum class PresentReason;  // graphics_presenter.h

constexpr int CgaAdapter = 1, MonochromeAdapter = 2;
// The larger of the two layouts; the Color/Graphics Adapter uses the first
// 16 KB.
constexpr int DisplayMemorySize = 32768;

// Display memory, byte for byte: one bit per pixel, bit 7 the leftmost,
// rows interleaved over banks of 2000h bytes (2 banks on the Color/Graphics
// Adapter, 4 on the monochrome card).
uint8_t* display_memory();

// Geometry of an adapter's graphics mode (code 1 or 2; other codes count as 1).
int display_width(int adapter_code);
int display_height(int adapter_code);
int display_bytes_per_row(int adapter_code);
// Offset of row y in display memory: (y mod 2) x 2000h + (y div 2) x 80 on
// the Color/Graphics Adapter, (y mod 4) x 2000h + (y div 4) x 90 on the
// monochrome card.
int display_row_address(int adapter_code, int y);

// 1 when the adapter of the configured code cannot be used: code 0 (none),
// or no presenter can be had for the graphics screen: LUMAFOIL_DISPLAY is
// unset and no display server answers (SDL's offscreen and dummy drivers do
// not count unless SDL_VIDEODRIVER asks for one), there is no libsixel, the
// terminal lacks the pictures it names, or it holds none of its forms (a
// png:DIR folder or sixel:FILE file that cannot be written is the
// presenter's failure, seen when the show starts).
int adapter_missing(int adapter_code);

// When LUMAFOIL_DISPLAY holds none of its forms, a line naming the setting
// and the forms it takes, for the program to show before it stops; empty
// when the setting is one of them (or unset).
std::string display_setting_problem();

// When the presenter LUMAFOIL_DISPLAY names could not be had for a reason
// its maker gave ("the terminal showed no sixel support"), that reason;
// else empty.
std::string display_refusal();

// The adapter the mode switch and the presenters work for (default 1).
void set_display_adapter(int adapter_code);
int display_adapter();

// Mode 2 (text) or 6 (graphics); other values do nothing. Graphics mode
// clears the display memory and shows it through the presenter; text mode
// fills it with blanks (0720h words) and takes the picture away. Text mode
// never clears the user's terminal.
void set_video_mode(int mode);
// The mode last set (2 at start).
int video_mode();

// The presenter showing the graphics screen, or null.
GraphicsPresenter* graphics_presenter();
// Installs a test's presenter (owned by the caller); null removes it, and
// the next adapter test looks at the environment again.
void set_graphics_presenter(GraphicsPresenter* presenter);

// Shows the display memory in graphics mode: at the start of every wait, at
// every scroll step, and (as often as the presenter likes) at key polls.
void present_display(PresentReason reason);

// Called when the presenter has failed to write its output (a png snapshot,
// the sixel file or terminal), after graphics mode was set and after each
// showing, with the output's name and the errno: the program ends the show
// there (lfprint and the editor's preview stop with a numbered message,
// which may be raised from this call). Taking text mode never calls it, so
// a program may end its show after the failure. Null: the failure only
// stops the pictures.
extern void (*display_output_failed)(const std::string& name, int error);

// True while a window's key events feed the key stream; its next key or -1.
bool display_gives_keys();
int display_poll_key();

}  // namespace lf
