// End to end: the real lfedit in a terminal (a detached tmux session) is
// typed at, saves, and leaves the file; a terminal below 80 by 25 is refused.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

const std::string Socket = "lumafoil-test-" + std::to_string(::getpid());

int tmux(const std::string& args) {
  return std::system(("tmux -L " + Socket + " " + args + " >/dev/null 2>&1").c_str());
}

bool have_tmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Starts lfedit with `args` in a session of the given size; its exit
// status goes to the file "status".
void start(const test::TempDir& dir, int columns, int rows, const std::string& args) {
  std::string command = "cd " + dir.path() + " && LUMAFOIL_DRIVE_B=" + dir.path() +
                        " LUMAFOIL_SOUND=off " LUMAFOIL_BUILD_DIR "/edit/lfedit " + args + "; echo $? > status";
  ASSERT_EQ(tmux("new-session -d -s edit -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " '" +
                 command + "'"),
            0);
}

// Waits until the session has ended (at most ten seconds).
bool ended() {
  for (int i = 0; i < 100; ++i) {
    if (tmux("has-session -t edit") != 0) return true;
    pause_ms(100);
  }
  tmux("kill-server");
  return false;
}

// What the terminal shows now, as UTF-8 text.
std::string screen_text() {
  std::string file = "/tmp/" + Socket + ".txt";
  if (std::system(("tmux -L " + Socket + " capture-pane -p -t edit > " + file).c_str()) != 0) return "";
  std::string out;
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
  }
  std::remove(file.c_str());
  return out;
}

TEST(LfeditTerminal, TypesSavesAndLeavesTheFile) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  dir.write("lfconf.dat", ".qq 1\n.qg c\n.qf c40\n.qd b\n");
  dir.write("c40.key", std::string(2048, '\0'));
  dir.write("talk.pre", "Old line\r\n");
  start(dir, 100, 30, "/e talk");
  pause_ms(500);
  EXPECT_NE(screen_text().find("talk.pre"), std::string::npos);
  // é arrives as UTF-8 and is typed as code page 437 character 130.
  tmux("send-keys -t edit -l 'Caf\xC3\xA9 '");
  tmux("send-keys -t edit Enter End Down Home");
  pause_ms(300);
  EXPECT_NE(screen_text().find("Caf\xC3\xA9 "), std::string::npos);
  // Ctrl-P copies the cursor line, Ctrl-R inserts the copy above it.
  tmux("send-keys -t edit C-p C-r");
  // F3 opens the Build menu; Esc cancels it.
  tmux("send-keys -t edit F3");
  pause_ms(300);
  EXPECT_NE(screen_text().find(" Build Presentation"), std::string::npos);
  tmux("send-keys -t edit Escape");
  pause_ms(300);
  EXPECT_EQ(screen_text().find(" Build Presentation"), std::string::npos);
  // Esc alone opens the save dialog; the pause tells it from a sequence.
  tmux("send-keys -t edit Escape");
  pause_ms(300);
  EXPECT_NE(screen_text().find("Save file and exit"), std::string::npos);
  tmux("send-keys -t edit Enter");
  pause_ms(200);
  tmux("send-keys -t edit Enter");
  ASSERT_TRUE(ended());
  EXPECT_EQ(dir.read("status"), "0\n");
  EXPECT_EQ(dir.read("talk.pre"), "Caf\x82 \r\nOld line\r\nOld line\r\n");
  EXPECT_EQ(dir.read("talk.bak"), "Old line\r\n");
}

TEST(LfeditTerminal, EscAndEnterInOneReadOpenTheSaveDialogAndChooseInIt) {
  test::TempDir dir;
  dir.write("lfconf.dat", ".qq 1\n.qg c\n.qf c40\n.qd b\n");
  dir.write("c40.key", std::string(2048, '\0'));
  dir.write("talk.pre", "Old line\r\n");
  // "New ", then Esc (the dialog), Enter (save and exit) and Enter (the
  // file's own name), all in one write as a paste or a script sends them.
  test::ProgramRun run = test::run_on_terminal(
      LUMAFOIL_BUILD_DIR "/edit/lfedit", {"/e", "talk"}, "New \x1b\r\r",
      {"LUMAFOIL_DRIVE_B=" + dir.path(), "LUMAFOIL_SOUND=off", "TERM=xterm", "LINES=25", "COLUMNS=80"}, 500);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.read("talk.pre"), "New Old line\r\n");
}

// The pid of lfedit: the child of the session's shell.
int editor_pid() {
  std::string file = "/tmp/" + Socket + ".pid";
  std::string command = "pgrep -P $(tmux -L " + Socket + " list-panes -t edit -F '#{pane_pid}') > " + file;
  if (std::system(command.c_str()) != 0) return -1;
  int pid = -1;
  if (std::FILE* f = std::fopen(file.c_str(), "r")) {
    if (std::fscanf(f, "%d", &pid) != 1) pid = -1;
    std::fclose(f);
  }
  std::remove(file.c_str());
  return pid;
}

TEST(LfeditTerminal, TheTerminalModeIsRestoredAfterASignal) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  for (int sig : {SIGTERM, SIGHUP, SIGSEGV}) {
    SCOPED_TRACE(sig);
    test::TempDir dir;
    dir.write("lfconf.dat", ".qq 1\n.qd b\n");
    dir.write("c40.key", std::string(2048, '\0'));
    dir.write("talk.pre", "Text\r\n");
    std::string command = "cd " + dir.path() + " && stty -g > before; LUMAFOIL_DRIVE_B=" + dir.path() +
                          " " LUMAFOIL_BUILD_DIR "/edit/lfedit /e talk; echo $? > status; stty -g > after";
    ASSERT_EQ(tmux("new-session -d -s edit -x 90 -y 30 '" + command + "'"), 0);
    // Signalled only once lfedit shows the page (its terminal set up), not
    // while the shell before it still runs, however busy the machine is.
    int pid = -1;
    for (int i = 0; i < 100 && pid <= 0; ++i) {
      pause_ms(100);
      if (screen_text().find("Text") == std::string::npos) continue;
      pid = editor_pid();
      std::string comm;
      if (std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/comm").c_str(), "r")) {
        char name[64] = {};
        if (std::fgets(name, sizeof name, f)) comm = name;
        std::fclose(f);
      }
      if (comm != "lfedit\n") pid = -1;
    }
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, sig), 0);
    ASSERT_TRUE(ended());
    EXPECT_EQ(dir.read("status"), std::to_string(128 + sig) + "\n");
    EXPECT_FALSE(dir.read("before").empty());
    EXPECT_EQ(dir.read("after"), dir.read("before"));
    EXPECT_EQ(dir.read("talk.pre"), "Text\r\n");
  }
}

TEST(LfeditTerminal, ATerminalBelow80By25IsRefused) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  start(dir, 79, 30, "talk 2> message");
  ASSERT_TRUE(ended());
  EXPECT_EQ(dir.read("status"), "1\n");
  EXPECT_EQ(dir.read("message"), "lfedit needs a terminal of at least 80 by 25 characters; this one has 79 by 30.\n");
}

// F2 with LUMAFOIL_DISPLAY=sixel: the preview is drawn on curses' own
// screen (no switch of screens, which would leave the editor on the
// terminal's main screen), and afterwards curses repaints every cell, the
// page's text too.
TEST(LfeditTerminal, ASixelPreviewIsDrawnOverTheEditorWhichIsRepaintedAfter) {
  test::TempDir dir;
  dir.write("lfconf.dat", ".qq 1\n.qg c\n.qf c40\n.qd b\n");
  dir.write("c40.key", std::string(2048, '\0'));
  dir.write("talk.pre", "Old line\r\n");
  // F2, Space at the preview's frame, then Esc, Enter, Enter: save and exit.
  test::ProgramRun run = test::run_on_terminal(LUMAFOIL_BUILD_DIR "/edit/lfedit", {"/e", "talk"}, "\x1bOQ| |\x1b\r\r",
                                               {"LUMAFOIL_DRIVE_B=" + dir.path(), "LUMAFOIL_SOUND=off",
                                                "LUMAFOIL_DISPLAY=sixel", "TERM=xterm", "LINES=25", "COLUMNS=80"},
                                               500);
  EXPECT_EQ(run.status, 0);
  std::size_t image = run.out.find("\x1bPq");
  ASSERT_NE(image, std::string::npos);
  std::size_t restored = run.out.find("\x1b[2J\x1b[?25h", image);
  ASSERT_NE(restored, std::string::npos);
  EXPECT_EQ(run.out.find("\x1b[?1049l"), run.out.rfind("\x1b[?1049l"));  // only curses' own, at the end
  EXPECT_LT(run.out.rfind("\x1b[?1049l"), run.out.size());
  EXPECT_NE(run.out.find("Old line", restored), std::string::npos);
}

}  // namespace
}  // namespace lf
