// Tones without a text presenter: lfprint's preview warning.
#include "platform/tone.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/graphics_presenter.h"
#include "platform/video.h"

namespace lf {

bool sound_off() {
  const char* sound = std::getenv("LUMAFOIL_SOUND");
  return sound && std::strcmp(sound, "off") == 0;
}

void ring_terminal_bell(int ticks) {
  if (sound_off()) return;
  if (::isatty(1)) {
    ssize_t written = ::write(1, "\a", 1);
    (void)written;
  }
  // A tick is 1/18.2 s, about 5.5 hundredths.
  host_clock().pause(ticks * 55 / 10);
}

void GraphicsPresenter::tone(int, int ticks) { ring_terminal_bell(ticks); }

void host_tone(int frequency, int ticks) {
  if (GraphicsPresenter* p = graphics_presenter()) return p->tone(frequency, ticks);
  ring_terminal_bell(ticks);
}

}  // namespace lf
