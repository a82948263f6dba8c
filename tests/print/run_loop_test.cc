// lfprint's run, in process: what a user at a key wait can rely on.
#include "print/run_loop.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/key_source.h"
#include "platform/keyboard.h"
#include "tests/support/fake_console.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

// Answers every wait with the space bar and notes, at each, how many bytes
// the print image holds on disk so far (the file beside the name that the
// run puts in place at its end, or the name itself). Looks that do not wait
// find no key.
class WatchingKeys : public KeySource {
 public:
  explicit WatchingKeys(std::string dir) : dir_(std::move(dir)) { set_key_source(this); }
  ~WatchingKeys() override { set_key_source(nullptr); }
  int next_key(int wait_ms) override {
    if (wait_ms == 0) return KeyNone;
    long bytes = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      if (e.is_regular_file() && name != "talk.pre" && name != "lfconf.dat") bytes += static_cast<long>(e.file_size());
    }
    on_disk.push_back(bytes);
    return ' ';
  }
  bool ended() const override { return false; }
  std::vector<long> on_disk;

 private:
  std::string dir_;
};

// A print image takes the bytes only when its buffer is full, before a wait
// and at the end; with /single the run waits after each page, and by then
// the page's bytes must be on disk, or a user who looks at the file (or a
// reader that follows it) would find the pages before the wait missing.
TEST(RunLoop, APrintImageHoldsEachPageBeforeTheWaitAfterIt) {
  test::TempDir dir;
  test::FakeConsole console;
  dir.write("lfconf.dat", ".qq 1\r\n.qg c\r\n.qf c24\r\n");
  dir.write("talk.pre", ".pa\r\nThe first page\r\n.pa\r\nThe second page\r\n");
  ::setenv("LUMAFOIL_APPEND", (std::string(LUMAFOIL_BUILD_DIR) + "/data/fonts").c_str(), 1);
  WatchingKeys keys(dir.path());
  const char* args[] = {"lfprint", "talk", "/output:talk", "/single"};
  EXPECT_EQ(run_print(4, args), 0);
  ASSERT_EQ(keys.on_disk.size(), 2u);
  EXPECT_GT(keys.on_disk[0], 0) << "the first page was not on disk at the wait after it";
  EXPECT_GT(keys.on_disk[1], keys.on_disk[0]) << "the second page was not on disk at the wait after it";
  // The printer's finish follows the last wait.
  EXPECT_GE(static_cast<long>(std::filesystem::file_size(dir.path() + "/talk.pif")), keys.on_disk[1]);
}

}  // namespace
}  // namespace lf
