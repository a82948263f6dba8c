#include "platform/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace lf {
namespace {

std::string read_all(const std::string& dos_name, FileMode mode) {
  auto f = dos_open(dos_name, mode);
  if (!f) return "<none>";
  std::string out;
  char buf[7];  // small reads cross the CR and Ctrl-Z handling
  for (long n; (n = f->read(buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  return out;
}

TEST(DosFiles, DrivesBackslashesAndCase) {
  test::TempDir dir;
  dir.write("Decks/Q3/Talk.PRE", "hello");
  dir.write("fonts/C40.KEY", "key");
  EXPECT_EQ(read_all("decks\\q3\\talk.pre", FileMode::read_binary), "hello");
  EXPECT_EQ(host_path("DECKS\\Q3\\TALK.PRE"), "Decks/Q3/Talk.PRE");
  ::setenv("LUMAFOIL_DRIVE_B", (dir.path() + "/fonts").c_str(), 1);
  EXPECT_EQ(read_all("b:c40.key", FileMode::read_binary), "key");
  EXPECT_EQ(read_all("B:C40.key", FileMode::read_binary), "key");
  ::unsetenv("LUMAFOIL_DRIVE_B");
  // An unset drive is the current directory.
  EXPECT_EQ(read_all("c:decks\\q3\\talk.pre", FileMode::read_binary), "hello");
  EXPECT_EQ(read_all("missing.pre", FileMode::read_binary), "<none>");
  EXPECT_FALSE(dos_file_exists("decks"));  // a directory is not a file
  EXPECT_TRUE(dos_file_exists("DECKS\\q3\\talk.pre"));
}

TEST(DosFiles, TextModeReadingAndWriting) {
  test::TempDir dir;
  dir.write("a.txt", "one\r\ntwo\r\r\nthree\x1a" "after");
  EXPECT_EQ(read_all("a.txt", FileMode::read_text), "one\ntwo\nthree");
  EXPECT_EQ(read_all("a.txt", FileMode::read_binary), "one\r\ntwo\r\r\nthree\x1a" "after");
  {
    auto f = dos_open("out.txt", FileMode::write_text);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->write("x\ny\n", 4));
    EXPECT_TRUE(f->close());
  }
  EXPECT_EQ(dir.read("out.txt"), "x\r\ny\r\n");
}

TEST(DosFiles, CreatingReplacesAFileThatDiffersInCase) {
  test::TempDir dir;
  dir.write("OLD.PRE", "old");
  auto f = dos_open("old.pre", FileMode::write_binary);
  ASSERT_TRUE(f);
  f->write("new", 3);
  f->close();
  EXPECT_EQ(dir.read("OLD.PRE"), "new");
  auto g = dos_open("fresh.pre", FileMode::write_binary);
  ASSERT_TRUE(g);
  g->close();
  EXPECT_TRUE(dos_file_exists("FRESH.PRE"));
  EXPECT_EQ(dir.read("fresh.pre"), "");
}

TEST(DosFiles, AppendSearchIsForReadingOnly) {
  test::TempDir dir;
  dir.write("data/Lfconf.dat", ".qq 1\n");
  dir.write("more/c40.key", "k");
  ::setenv("LUMAFOIL_APPEND", (dir.path() + "/nothing:" + dir.path() + "/data:" + dir.path() + "/more").c_str(), 1);
  EXPECT_EQ(read_all("lfconf.dat", FileMode::read_text), ".qq 1\n");
  EXPECT_EQ(read_all("b:c40.key", FileMode::read_binary), "k");  // the file part is looked up
  auto w = dos_open("lfconf.dat", FileMode::write_text);         // created here, not there
  ASSERT_TRUE(w);
  w->close();
  EXPECT_EQ(dir.read("data/Lfconf.dat"), ".qq 1\n");
  EXPECT_EQ(read_all("lfconf.dat", FileMode::read_text), "");
}

TEST(DosFiles, WriteFailureIsReported) {
  test::TempDir dir;
  auto f = dos_open("nodir\\x.pif", FileMode::write_binary);
  EXPECT_FALSE(f);
  auto full = dos_open("/dev/full", FileMode::write_binary);
  ASSERT_TRUE(full);
  char block[8192] = {};
  bool ok = full->write(block, sizeof block) && full->close();
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace lf
