// A key source that plays a script of key codes; after the last one the
// stream has ended, as piped input does, unless `stays_open` is set: then no
// key comes any more, as from a terminal nobody types on. Installs itself
// while it lives and clears pending_key.
#pragma once
#include <deque>
#include <initializer_list>

#include "platform/key_source.h"

namespace lf::test {

class ScriptedKeys : public KeySource {
 public:
  ScriptedKeys(std::initializer_list<int> keys = {});
  ~ScriptedKeys() override;
  int next_key(int wait_ms) override;
  bool ended() const override { return keys.empty() && !stays_open; }
  std::deque<int> keys;     // KeyNone entries make a poll see no key once
  int taken = 0;            // keys handed out
  bool stays_open = false;  // after the script: no key, but no end either
  // Keys come only to a wait, as from a person who presses them when the
  // picture is up: a look that does not wait sees none.
  bool at_waits_only = false;
};

}  // namespace lf::test
