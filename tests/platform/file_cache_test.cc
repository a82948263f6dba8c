// The kept copies of files read again and again (the fonts): the same bytes
// as reading the file, read afresh whenever the file changed.
#include "platform/file_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/files.h"
#include "platform/keyboard.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

class FileCache : public ::testing::Test {
 protected:
  void SetUp() override { forget_cached_files(); }
  void TearDown() override { forget_cached_files(); }
  // The first `size` bytes as read_file_cached gives them, or what went wrong.
  std::string read(const std::string& name, std::size_t size) {
    std::string block(size, '\xEE');
    std::size_t got = 99;
    switch (read_file_cached(name, block.data(), size, got)) {
      case CachedRead::done: return block.substr(0, got);
      case CachedRead::not_found: return "<not found>";
      case CachedRead::read_error: return "<read error>";
    }
    return "<?>";
  }
  test::TempDir dir;
};

TEST_F(FileCache, KeptBytesAreTheFilesBytes) {
  dir.write("fonts/C40.KEY", "0123456789");
  ::setenv("LUMAFOIL_DRIVE_B", (dir.path() + "/fonts").c_str(), 1);
  const struct {
    std::size_t size;
    const char* bytes;
  } cases[] = {{4, "0123"}, {10, "0123456789"}, {2, "01"}, {16, "0123456789"}, {0, ""}, {7, "0123456"}};
  for (const auto& c : cases) EXPECT_EQ(read("b:c40.key", c.size), c.bytes) << c.size;
  ::unsetenv("LUMAFOIL_DRIVE_B");
}

TEST_F(FileCache, AnUnchangedFileIsNotReadAgainAndAChangedOneIs) {
  dir.write("f.bdy", "first");
  EXPECT_EQ(read("f.bdy", 5), "first");
  ASSERT_TRUE(dir.rewrite_unnoticed("f.bdy", "xxxxx"));
  EXPECT_EQ(read("f.bdy", 5), "first");  // kept
  EXPECT_EQ(read("f.bdy", 8), "xxxxx");  // more than was kept: read again
  dir.write("f.bdy", "second!");         // another size
  EXPECT_EQ(read("f.bdy", 8), "second!");
  ASSERT_EQ(::rename("f.bdy", "g.bdy"), 0);
  host_files_changed();
  dir.write("f.bdy", "third!!");  // same size, another file
  EXPECT_EQ(read("f.bdy", 8), "third!!");
}

TEST_F(FileCache, AMissingFileIsLookedForAgainEveryTime) {
  EXPECT_EQ(read("late.key", 4), "<not found>");
  dir.write("LATE.KEY", "here");  // as a user who was asked for the disk
  EXPECT_EQ(read("late.key", 4), "here");
  ASSERT_EQ(::unlink("LATE.KEY"), 0);
  host_files_changed();
  EXPECT_EQ(read("late.key", 4), "<not found>");
}

// Looks at a file within one tick of the clock take the host's answer as it
// stood; a wait for a key ends that, since the user may have changed the
// file while the program waited (here in the same tick, as a script could).
TEST_F(FileCache, AFileChangedDuringAWaitForAKeyIsReadAgain) {
  test::ManualClock clock;
  const struct {
    const char* wait;
    void (*run)();
  } waits[] = {{"read_key", [] { (void)read_key(); }}, {"timed_key_wait", [] { (void)timed_key_wait(5); }}};
  for (const auto& w : waits) {
    dir.write("w.bdy", "before");
    EXPECT_EQ(read("w.bdy", 16), "before") << w.wait;
    std::ofstream(dir.path() + "/w.bdy", std::ios::binary) << "after the wait";  // behind the program's back
    test::ScriptedKeys keys{'k'};
    w.run();
    EXPECT_EQ(read("w.bdy", 16), "after the wait") << w.wait;
  }
}

}  // namespace
}  // namespace lf
