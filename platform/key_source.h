// Where keys come from: the terminal, or standard input read as key bytes
// when it is not a terminal. Keys are PC key codes: a character 1..255, or
// 123 + scan code for a key that gives no character (F1 182, PgDn 204).
#pragma once
#include <memory>
#include <string>

namespace lf {

constexpr int KeyNone = -1;  // no key is ready
constexpr int KeyEnd = -2;   // the key stream has ended (input that is not a terminal)

class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next key. Waits at most `wait_ms` milliseconds for one (negative:
  // until a key comes or the stream ends). Returns a key code, KeyNone when
  // none came in time, or KeyEnd once the stream has ended (and from then on).
  virtual int next_key(int wait_ms) = 0;
  // True once next_key has reported KeyEnd (for a script: no key is left).
  virtual bool ended() const = 0;
};

// The key source in use; standard input unless a test installed another.
KeySource& key_source();
// Installs `k` (owned by the caller); null goes back to standard input.
void set_key_source(KeySource* k);

// Standard input as a key source: a terminal is switched to reading without
// echo and line editing (restored at exit and on fatal signals), with its
// escape sequences and UTF-8 characters decoded; any other input is read as
// key bytes, where a 0 byte introduces an extended key (0 then the scan code,
// as DOS gives it) and a line feed counts as Enter.
std::unique_ptr<KeySource> make_stdin_key_source();

// Bytes of standard input read by someone else (the terminal presenter,
// reading its questions' answers) that were typed keys: standard input's key
// source reads them before anything new.
void return_key_bytes(const std::string& bytes);

}  // namespace lf
