// What the project ships, in the editor as a user meets it: every example
// presentation, template and guide example opens in both modes without a
// message and is saved as it was read; and with the build-tree settings of
// scripts/demo.sh (the README's way to run from the build tree) the editor
// finds its help and its templates.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/editor_run.h"
#include "tests/support/file_text.h"

namespace lf::test {
namespace {

const std::string Source = std::string(LUMAFOIL_TEST_DATA) + "/../..";
const std::vector<int> SaveAndExit = {Esc, Enter, Enter};
constexpr int F1 = 182;

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

// The LUMAFOIL_APPEND setting scripts/demo.sh exports, for this build tree.
std::string demo_search() {
  std::istringstream script(read_file(Source + "/scripts/demo.sh"));
  const std::string prefix = "export LUMAFOIL_APPEND=\"";
  for (std::string line; std::getline(script, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::string value = line.substr(prefix.size(), line.rfind('"') - prefix.size());
    replace_all(value, "$root/$build", LUMAFOIL_BUILD_DIR);
    replace_all(value, "$root", Source);
    return value;
  }
  ADD_FAILURE() << "scripts/demo.sh sets no LUMAFOIL_APPEND";
  return "";
}

// Every presentation, template and guide example in the source tree,
// whatever the folders hold.
std::vector<std::string> shipped_files() {
  std::vector<std::string> files;
  for (const char* folder : {"data/examples", "data/templates", "doc/examples"})
    for (const auto& e : std::filesystem::directory_iterator(Source + "/" + folder))
      if (e.is_regular_file()) files.push_back(std::string(folder) + "/" + e.path().filename().string());
  return files;
}

bool showed_a_message(const EditorRun& e) {
  for (const MemoryScreen::Screen& s : e.screen.shown)
    if (MemoryScreen::row(&s, 0).rfind("Error ", 0) == 0) return true;
  return false;
}

// An editor that finds the shipped fonts, help and templates as the
// build-tree settings say.
struct BuildTreeEditor : EditorRun {
  BuildTreeEditor() {
    std::remove((dir.path() + "/c40.key").c_str());  // the shipped font, not a blank stand-in
    ::setenv("LUMAFOIL_APPEND", demo_search().c_str(), 1);
  }
};

TEST(ShippedFiles, EachOpensInBothModesAndIsSavedAsItWasRead) {
  const std::vector<std::string> files = shipped_files();
  ASSERT_GE(files.size(), 30u);
  for (const std::string& file : files) {
    const std::string text = with_crlf(read_file(Source + "/" + file));
    for (bool custom : {true, false}) {
      SCOPED_TRACE(file + (custom ? " in custom mode" : " in section mode"));
      BuildTreeEditor editor;
      editor.dir.write("talk.pre", text);
      std::vector<std::string> args =
          custom ? std::vector<std::string>{"/e", "talk"} : std::vector<std::string>{"talk"};
      EXPECT_EQ(editor.run(args, SaveAndExit), 0);
      EXPECT_EQ(editor.keys_left, 0);
      EXPECT_FALSE(showed_a_message(editor));
      // The Section Editor writes a .null line back as ".nu".
      std::string expected = text;
      if (!custom) replace_all(expected, "\n.null\r", "\n.nu\r");
      EXPECT_TRUE(editor.dir.read("talk.pre") == expected);
    }
  }
}

TEST(BuildTree, TheDemoSettingsFindHelpAndTemplates) {
  BuildTreeEditor editor;
  editor.dir.write("talk.pre", "Body\r\n");
  // F1 on the top bar: its help, two pages. F3, the Lumafoil templates,
  // the first one (budget.tem) inserted as the next page.
  std::vector<int> keys = std::vector<int>{F1, Enter, Enter, F3, Enter, Enter} + SaveAndExit;
  EXPECT_EQ(editor.run({"talk"}, keys), 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_FALSE(showed_a_message(editor));
  EXPECT_TRUE(editor.screen.showed("Help with Editing a page"));
  EXPECT_EQ(editor.dir.read("talk.pre"),
            "Body\r\n" + with_crlf(read_file(std::string(LUMAFOIL_BUILD_DIR) + "/data/templates/budget.tem")));
}

}  // namespace
}  // namespace lf::test
