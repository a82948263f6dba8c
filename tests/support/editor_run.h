// Runs the editor as lfedit would, inside a test: a temporary folder with
// lfconf.dat and a font key file for the default font, a heap budget, a
// scripted key source and a memory screen. The run ends when the editor
// ends (EditorExit) or the script runs out (exit without saving).
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/memory_screen.h"
#include "tests/support/temp_dir.h"

namespace lf::test {

// Key codes as the editor reads them.
constexpr int Enter = 13, Esc = 27, F3 = 184, PgUp = 196, PgDn = 204, Down = 203, Up = 195, Right = 200, Left = 198;

// Text keys: every character of `text` as its key code.
std::vector<int> keys_of(const std::string& text);

class EditorRun {
 public:
  // Sets up the folder (fonts and files live in it as drive B:) and the
  // heap budget (LUMAFOIL_HEAP).
  explicit EditorRun(long heap = 256000);
  ~EditorRun();

  // Runs lfedit with `args` (without the program name) and the keys; the
  // exit status.
  int run(const std::vector<std::string>& args, const std::vector<int>& keys);

  // Writes `text` as talk.pre and runs lfedit on it, with `mode` ("/e", or
  // empty for none) before the name; the exit status.
  int run_on_talk(const std::string& text, const std::string& mode, const std::vector<int>& keys);

  TempDir dir;
  MemoryScreen screen;
  int keys_left = 0;  // keys the editor did not read
};

// Joins key lists.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b);

}  // namespace lf::test
