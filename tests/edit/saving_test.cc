// The save and exit dialog and saving: under the presentation's own name,
// under a typed name, nothing to save, and a save that fails part way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/editor_run.h"

namespace lf::test {
namespace {

TEST(EditSaving, SaveAndContinueThenExitWithoutSavingKeepsTheSavedText) {
  EditorRun editor;
  editor.dir.write("talk.pre", "Hello\r\n");
  // Type, save and continue, type again, exit without saving.
  auto keys = keys_of("A") + std::vector<int>{Esc, Right, Enter, Enter} + keys_of("B") +
              std::vector<int>{Esc, 'e', Enter, 'n', Esc, 'e', Enter, 'y'};
  EXPECT_EQ(editor.run({"talk"}, keys), 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_EQ(editor.dir.read("talk.pre"), "AHello\r\n");
  EXPECT_TRUE(editor.screen.showed_row("Are you sure? (y/n)"));
}

TEST(EditSaving, ATypedNameThatExistsIsOnlyRewrittenAfterYes) {
  EditorRun editor;
  editor.dir.write("talk.pre", "Hello\r\n");
  editor.dir.write("other.pre", "other\r\n");
  auto save_as_other = std::vector<int>{Esc, Right, Enter} + keys_of("other") + std::vector<int>{Enter};
  // First answer n (nothing written), then y.
  auto keys = save_as_other + std::vector<int>{'n'} + save_as_other + std::vector<int>{'?', 'y'} +
              std::vector<int>{Esc, 'e', Enter, 'y'};
  EXPECT_EQ(editor.run({"/e", "talk"}, keys), 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_TRUE(editor.screen.showed_row("Rewrite existing file? (y/n)"));
  EXPECT_EQ(editor.dir.read("other.pre"), "Hello\r\n");
  EXPECT_EQ(editor.dir.read("talk.pre"), "Hello\r\n");
  // A new typed name is written without a question; the file name stays.
  EditorRun again;
  again.dir.write("talk.pre", "Hi\r\n");
  EXPECT_EQ(again.run({"talk"}, std::vector<int>{Esc, Enter} + keys_of("new") + std::vector<int>{Enter}), 0);
  EXPECT_EQ(again.dir.read("new.pre"), "Hi\r\n");
  EXPECT_FALSE(again.screen.showed("Rewrite"));
}

TEST(EditSaving, AnInvalidTypedNameIsRefusedWithMessage9) {
  EditorRun editor;
  editor.dir.write("talk.pre", "Hello\r\n");
  auto keys = std::vector<int>{Esc, Enter} + keys_of("a+b") + std::vector<int>{Enter, Enter, Esc, 'e', Enter, 'y'};
  EXPECT_EQ(editor.run({"talk"}, keys), 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_TRUE(editor.screen.showed("Error 9.2: Invalid presentation file name. File a+b"));
}

TEST(EditSaving, AFailedSaveLeavesTheOldFileIntact) {
  EditorRun editor;
  editor.dir.write("talk.pre", "Old text\r\n");
  // The file written beside the target lands on a device that is always
  // full, so writing fails part way.
  ASSERT_EQ(::symlink("/dev/full", (editor.dir.path() + "/talk.$$$").c_str()), 0);
  auto keys = keys_of("New ") + std::vector<int>{Esc, Enter, Enter, Enter, Esc, 'e', Enter, 'y'};
  EXPECT_EQ(editor.run({"/e", "talk"}, keys), 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_TRUE(editor.screen.showed("Cannot create file. File talk.pre"));
  EXPECT_TRUE(editor.screen.showed_row("Type \x11\xC4\xD9, then try again with new diskette or volume. (Disk may be full)"));
  EXPECT_EQ(editor.dir.read("talk.pre"), "Old text\r\n");
  EXPECT_NE(::access((editor.dir.path() + "/talk.$$$").c_str(), F_OK), 0);  // nothing left beside it
}

}  // namespace
}  // namespace lf::test
