/*
 * Plays key codes from the front of a queue while installed as the key source.
 */
#include "tests/support/scripted_keys.h"

#include "platform/keyboard.h"

namespace lf::test {

ScriptedKeys::ScriptedKeys(std::initializer_list<int> k) : keys(k) {
  pending_key = 0;
  set_key_source(this);
}

ScriptedKeys::~ScriptedKeys() {
  set_key_source(nullptr);
  pending_key = 0;
}

int ScriptedKeys::next_key(int wait_ms) {
  if (keys.empty()) return stays_open ? KeyNone : KeyEnd;
  // The key stays queued for a later call with a nonzero wait.
  if (at_waits_only && wait_ms == 0) return KeyNone;
  int k = keys.front();
  keys.pop_front();
  if (k >= 0) ++taken;
  return k;
}

}  // namespace lf::test
