// The keyboard services the programs call (DOS console input, functions 06h
// and 07h, and the DOS clock for timed waits), over the key source in use.
#pragma once
#include <cstdint>

#include "platform/key_source.h"

namespace lf {

// A key taken by key_waiting (or ending a timed wait) and not yet consumed;
// 0 means empty.
extern int16_t pending_key;

// The pending key if there is one (the slot is cleared), else waits for the
// next key. Returns KeyEnd when the key stream has ended.
int read_key();

// 1 when a key is ready: it is taken and left in pending_key (replacing what
// was there). 0 when none is ready; pending_key is left as it is.
int key_waiting();

// Waits up to `limit` tenths of a second (0: without a time limit) for a key,
// which is left in pending_key. Returns the tenths that passed. Once the key
// stream has ended no key can come, so every wait returns at once: piped
// keys that have run out never hold a run for the rest of a long wait.
int16_t timed_key_wait(int16_t limit);

// One wait for the user (a .wait, the preview frame, "Type ... to
// continue"), however many keys it reads and passes over: the screen is
// shown once, when the wait begins, so a recording has one snapshot per wait
// whatever stray keys come. Without a KeyWait each read_key and
// timed_key_wait that waits shows the screen itself. Scopes nest; only the
// outermost shows.
class KeyWait {
 public:
  KeyWait();
  ~KeyWait();
  KeyWait(const KeyWait&) = delete;
  KeyWait& operator=(const KeyWait&) = delete;
};

// True once the key stream has ended.
bool key_stream_ended();

// Called each time the program begins to wait for a key (read_key and
// timed_key_wait, not key_waiting's polls), before the screen is shown:
// lfprint sends what its output channel holds, so the printer has every
// byte before the run waits. Null: nothing to do.
extern void (*before_key_wait)();

}  // namespace lf
