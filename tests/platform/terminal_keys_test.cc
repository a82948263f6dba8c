// The terminal key source of lfedit and lfprint, on a real pseudo-terminal:
// bytes that arrive in one read, as pasted text, a slow link or a script
// sends them, decode to every key they hold.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/key_source.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

constexpr int Esc = 27, Enter = 13, Up = 195, F2 = 183, CtrlPgUp = 255, Alt2 = 244, Del = 206;

// Standard input is the slave side of a pseudo-terminal while this lives.
class OnTerminal {
 public:
  OnTerminal() {
    saved_stdin_ = ::dup(0);
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
    ::dup2(slave_, 0);
    keys_ = make_stdin_key_source();  // switches the terminal to raw input
  }
  ~OnTerminal() {
    keys_.reset();
    ::dup2(saved_stdin_, 0);
    ::close(saved_stdin_);
    ::close(slave_);
    ::close(master_);
  }
  // Sends the bytes in one write, then reads the keys they make. Every
  // byte is there before the first read; a byte gives at most one key, and
  // a look that finds no key (a dropped one, or none left) gives none.
  std::vector<int> keys_for(const std::string& bytes) {
    EXPECT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    std::vector<int> keys;
    for (std::size_t i = 0; i <= bytes.size(); ++i)
      if (int k = keys_->next_key(50); k >= 0) keys.push_back(k);
    return keys;
  }
  void send(const std::string& bytes) {
    EXPECT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int look() { return keys_->next_key(0); }

 private:
  int saved_stdin_ = -1, master_ = -1, slave_ = -1;
  std::unique_ptr<KeySource> keys_;
};

TEST(TerminalKeys, BytesThatArriveTogetherGiveEveryKey) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
  } cases[] = {
      {"Esc then Enter", "\x1b\r", {Esc, Enter}},
      {"a lone Esc", "\x1b", {Esc}},
      {"Esc then a letter", "\x1bx", {Esc, 'x'}},
      {"Esc then a sequence", "\x1b\x1b[A", {Esc, Up}},
      {"two sequences", "\x1b[A\x1bOQ", {Up, F2}},
      {"a sequence with parameters", "\x1b[5;5~x", {CtrlPgUp, 'x'}},
      {"an unknown key is dropped, the next is kept", "\x1b[Za", {'a'}},
      {"Esc O then Enter is no sequence", "\x1bO\r", {Esc, 'O', Enter}},
      {"Esc [ then Enter is no sequence", "\x1b[\r", {Esc, '[', Enter}},
      {"Esc then a UTF-8 character", "\x1b\xc3\xa9", {Esc, 130}},
      {"a cut UTF-8 character leaves the next key", "\xc3x", {'x'}},
      {"Alt with a digit",
       "\x1b"
       "2",
       {Alt2}},
      {"Del, then Esc and Enter", "\x1b[3~\x1b\r", {Del, Esc, Enter}},
  };
  OnTerminal terminal;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(terminal.keys_for(c.bytes), c.keys);
  }
}

// Looks that do not wait (the renderer makes one after every object) skip
// the system for a moment after one found nothing; keys typed then are
// still seen by the looks that follow, and none is lost.
TEST(TerminalKeys, LooksThatDoNotWaitSeeKeysSoon) {
  OnTerminal terminal;
  EXPECT_EQ(terminal.look(), KeyNone);
  terminal.send("ab");
  std::vector<int> keys;
  const auto start = std::chrono::steady_clock::now();
  while (keys.size() < 2 && std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
    if (int k = terminal.look(); k >= 0) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int>{'a', 'b'}));
}

TEST(TerminalKeys, LfprintStopsAtAnEscThatArrivesWithAnotherKey) {
  test::TempDir dir;
  dir.write("lfconf.dat", ".qq 1\r\n.qg c\r\n");
  dir.write("talk.pre", ".pa\nPage one\n.pa\nPage two\n");
  // Listing one page at a time: at the first wait Esc and x come in one
  // write; Esc ends the run there.
  test::ProgramRun r =
      test::run_on_terminal(std::string(LUMAFOIL_BUILD_DIR) + "/print/lfprint", {"talk", "/l", "/si", "/lo"}, "\x1bx",
                            {"LUMAFOIL_PRINTER=" + dir.path() + "/printer.out",
                             std::string("LUMAFOIL_APPEND=") + LUMAFOIL_BUILD_DIR + "/data/fonts"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("terminated at input line 3, output page 1"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace lf
