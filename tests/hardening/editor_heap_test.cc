// lfedit with a heap budget that runs out at each place the editor takes
// memory (its text area, the file's read buffer, the font table of the
// .font lines): every run ends without a crash, and the presentation on
// disk is either saved whole or left exactly as it was, with a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/editor_run.h"

namespace lf::test {
namespace {

TEST(EditorHeap, EveryBudgetSavesTheEditOrLeavesTheFileWithAMessage) {
  std::string old_text = ".fo c40\r\n";
  for (int i = 0; i < 40; ++i) old_text += "Line " + std::to_string(i) + " of the talk\r\n";
  old_text += ".pa\r\n.fo c40\r\nThe second page\r\n";
  // Type a character, save and continue, then exit.
  const std::vector<int> keys = keys_of("A") + std::vector<int>{Esc, Right, Enter, Enter, Esc, 'e', Enter, 'y'};
  std::string new_text;
  {
    EditorRun editor;
    editor.dir.write("talk.pre", old_text);
    ASSERT_EQ(editor.run({"talk"}, keys), 0);
    new_text = editor.dir.read("talk.pre");
    ASSERT_NE(new_text, old_text);
  }
  int saved = 0, refused = 0;
  for (long budget = 0; budget <= 30000; budget += 250) {
    SCOPED_TRACE(budget);
    EditorRun editor(budget);
    editor.dir.write("talk.pre", old_text);
    const int status = editor.run({"talk"}, keys);
    std::string now = editor.dir.read("talk.pre");
    if (now == new_text) {
      EXPECT_EQ(status, 0);
      ++saved;
    } else {
      // 1 when the editor could not start, 0 when a save was refused.
      EXPECT_TRUE(status == 0 || status == 1) << status;
      ++refused;
      EXPECT_EQ(now, old_text);
      EXPECT_TRUE(editor.screen.showed("Error ")) << budget;
    }
  }
  EXPECT_GT(saved, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace lf::test
