// The speaker (timer channel 2 and the speaker gate, ports 42h/43h/61h): a
// square-wave tone for a number of BIOS clock ticks.
#pragma once

namespace lf {

// Through the graphics presenter when one is showing (SDL audio there),
// otherwise the terminal bell for the tone's length. LUMAFOIL_SOUND=off
// silences it (and it then returns at once).
void host_tone(int frequency, int ticks);

// True when LUMAFOIL_SOUND is "off".
bool sound_off();

// Rings the terminal bell once and lets the tone's ticks pass.
void ring_terminal_bell(int ticks);

}  // namespace lf
