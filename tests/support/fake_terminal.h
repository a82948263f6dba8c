// A terminal for the terminal presenter that answers from a script: each
// question it knows (by its sequence) gets the answer given for it, in the
// order the questions came; a window size that a test changes, with word
// of the resize; and the bytes given back to the key stream.
#pragma once
#include <map>
#include <string>

#include "platform/terminal_link.h"

namespace lf::test {

class FakeTerminal : public TerminalLink {
 public:
  // Shared with the test, which keeps a pointer while the presenter owns it.
  struct Script {
    std::map<std::string, std::string> answers;  // question sequence -> answer
    std::string typed;                           // bytes typed before the answers come
    TerminalSize size;
    bool resized = false;
    std::map<std::string, std::string> answers_resized;  // the answers once resized (empty: as before)
    std::string asked;                                   // every question written
    std::string given_back;
  };
  explicit FakeTerminal(Script& script) : script_(script) {}
  std::string ask(const std::string& questions, const std::function<bool(const std::string&)>& complete,
                  int wait_ms) override;
  TerminalSize size() override { return script_.size; }
  bool resized() override;
  void give_back(const std::string& keys) override { script_.given_back += keys; }

 private:
  Script& script_;
};

// The answers of terminals met in the field, for the script.
constexpr char SixelAttributes[] = "\x1b[?63;1;2;4;6;9;15;16;22;28c";  // a VT340 with sixel
constexpr char PlainAttributes[] = "\x1b[?1;2c";                       // no graphics
constexpr char KittyAnswer[] = "\x1b_Gi=31;OK\x1b\\";

}  // namespace lf::test
