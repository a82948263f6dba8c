/*
 * Runs the editor in-process on a scripted key list and hands back its exit status. The
 * constructor writes the configuration and font key file and sets two environment variables, which
 * stay set until the destructor removes them, so one object can run the editor several times on
 * the same folder.
 */
#include "tests/support/editor_run.h"

#include <stdlib.h>

#include "edit/edit_main.h"
#include "edit/editor_state.h"
#include "edit/line_table.h"
#include "edit/text_buffer.h"
#include "tests/support/scripted_keys.h"

namespace lf::test {

std::vector<int> keys_of(const std::string& text) {
  std::vector<int> k;
  // Unsigned, so a byte such as 0x84 becomes key 132 and not a negative code where char is signed.
  for (unsigned char c : text) k.push_back(c);
  return k;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

EditorRun::EditorRun(long heap) {
  dir.write("lfconf.dat", ".qq 1\n.qg c\n.qf c40\n.qd b\n");
  dir.write("c40.key", std::string(2048, '\0'));
  ::setenv("LUMAFOIL_DRIVE_B", dir.path().c_str(), 1);
  ::setenv("LUMAFOIL_HEAP", std::to_string(heap).c_str(), 1);
}

EditorRun::~EditorRun() {
  release_font_tab_entries();
  release_work_areas();
  ::unsetenv("LUMAFOIL_DRIVE_B");
  ::unsetenv("LUMAFOIL_HEAP");
}

int EditorRun::run_on_talk(const std::string& text, const std::string& mode, const std::vector<int>& keys) {
  dir.write("talk.pre", text);
  std::vector<std::string> args = {"talk"};
  if (!mode.empty()) args.insert(args.begin(), mode);
  return run(args, keys);
}

int EditorRun::run(const std::vector<std::string>& args, const std::vector<int>& keys) {
  std::vector<std::string> words = {"lfedit"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into words, which must not grow from here on.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  release_work_areas();  // of an earlier run in the same test
  ScriptedKeys script;
  script.keys.assign(keys.begin(), keys.end());
  // Stays -1 when edit_main returns without throwing EditorExit.
  int status = -1;
  try {
    edit_main(static_cast<int>(words.size()), argv.data());
  } catch (const EditorExit& e) {
    status = e.status;
  }
  keys_left = static_cast<int>(script.keys.size());
  return status;
}

}  // namespace lf::test
