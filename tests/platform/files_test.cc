#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <ctime>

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

// Sets a file's or folder's modification time `seconds` into the past.
void age(const std::string& path, int seconds) {
  timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  host_files_changed();
}

// Folder listings are kept for matching names without regard to case; names
// added, renamed or removed after a listing was kept are seen at once, by a
// later run of the program as well as in the same one.
TEST(DosFiles, CaseMatchingSeesNamesThatChangeDuringTheRun) {
  test::TempDir dir;
  dir.write("deck/Old.PRE", "old");
  age(dir.path() + "/deck", 60);  // a listing of a folder at rest is kept
  EXPECT_EQ(read_all("deck\\old.pre", FileMode::read_binary), "old");
  EXPECT_EQ(read_all("deck\\new.pre", FileMode::read_binary), "<none>");
  EXPECT_FALSE(dos_file_exists("deck\\exact.pre"));
  dir.write("deck/NEW.pre", "new");
  EXPECT_EQ(read_all("deck\\new.pre", FileMode::read_binary), "new");
  // A name written exactly as the file's is found too, and is the one read
  // where another name differs from it only in case.
  dir.write("deck/exact.pre", "exact");
  dir.write("deck/EXACT.PRE", "other");
  age(dir.path() + "/deck", 60);
  EXPECT_TRUE(dos_file_exists("deck/exact.pre"));
  EXPECT_EQ(read_all("deck\\exact.pre", FileMode::read_binary), "exact");
  EXPECT_EQ(read_all("deck\\EXACT.PRE", FileMode::read_binary), "other");
  ASSERT_EQ(::rename((dir.path() + "/deck/Old.PRE").c_str(), (dir.path() + "/deck/Renamed.Pre").c_str()), 0);
  host_files_changed();
  EXPECT_EQ(read_all("deck\\old.pre", FileMode::read_binary), "<none>");
  EXPECT_EQ(read_all("DECK\\RENAMED.PRE", FileMode::read_binary), "old");
  // A file the program creates is found under any case right after.
  age(dir.path() + "/deck", 60);
  EXPECT_EQ(read_all("deck\\renamed.pre", FileMode::read_binary), "old");
  {
    auto f = dos_open("deck\\Made.Txt", FileMode::write_binary);
    ASSERT_TRUE(f && f->write("made", 4) && f->close());
  }
  EXPECT_EQ(read_all("DECK\\MADE.TXT", FileMode::read_binary), "made");
  // A folder that changed within the last moments is listed afresh each
  // time, so a name added in the same tick of the file clock is not missed.
  dir.write("deck/Quick.pre", "quick");
  EXPECT_EQ(read_all("deck\\quick.pre", FileMode::read_binary), "quick");
  dir.write("deck/QUICKER.pre", "quicker");
  EXPECT_EQ(read_all("deck\\quicker.pre", FileMode::read_binary), "quicker");
}

// The current directory's listing is kept under the name "."; after a move
// to another directory, writing a file that is there already must not make
// the old directory's listing pass for the new one's.
TEST(DosFiles, AListingOfAnEarlierCurrentDirectoryIsNotTakenForTheNext) {
  test::TempDir first, second;
  first.write("a.pre", "a");
  second.write("b.pre", "b");
  second.write("out.pif", "");
  age(first.path(), 60);
  age(second.path(), 60);
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(first.path().c_str()), 0);
  host_files_changed();
  EXPECT_EQ(read_all("A.PRE", FileMode::read_binary), "a");  // the listing of "." is kept
  ASSERT_EQ(::chdir(second.path().c_str()), 0);
  host_files_changed();
  {
    auto f = dos_open("out.pif", FileMode::write_binary);
    ASSERT_TRUE(f && f->close());
  }
  EXPECT_TRUE(dos_file_exists("b.pre"));
  EXPECT_EQ(read_all("B.PRE", FileMode::read_binary), "b");
  ASSERT_EQ(::chdir(cwd), 0);
  host_files_changed();
}

TEST(DosFiles, TextModeReadingAndWriting) {
  test::TempDir dir;
  dir.write("a.txt",
            "one\r\ntwo\r\r\nthree\x1a"
            "after");
  EXPECT_EQ(read_all("a.txt", FileMode::read_text), "one\ntwo\nthree");
  EXPECT_EQ(read_all("a.txt", FileMode::read_binary),
            "one\r\ntwo\r\r\nthree\x1a"
            "after");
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
