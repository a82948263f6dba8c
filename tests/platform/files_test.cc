#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// A DOS name never leaves its drive's folder: a rooted name starts there,
// and ".." is taken on the name's components, an error at the folder itself.
TEST(DosFiles, NamesStayInsideTheirDrivesFolder) {
  test::TempDir dir;
  const std::string drive = dir.path() + "/drive";
  dir.write("secret.pre", "the parent's file");
  dir.write("drive/Sub/Part.pre", "part");
  dir.write("drive/etc/passwd", "the drive's own");
  ::setenv("LUMAFOIL_DRIVE_B", drive.c_str(), 1);
  ::setenv("LUMAFOIL_APPEND", (dir.path() + ":" + drive).c_str(), 1);  // never searched for such names
  const struct {
    const char* dos_name;
    std::string host;  // empty: no file, above the drive's folder
  } cases[] = {
      {"b:\\etc\\passwd", drive + "/etc/passwd"},
      {"b:/etc/passwd", drive + "/etc/passwd"},
      {"b:\\", drive},
      {"b:sub\\..\\sub\\.\\part.pre", drive + "/Sub/Part.pre"},
      {"b:\\sub\\..\\..\\secret.pre", ""},
      {"b:..\\secret.pre", ""},
      {"b:\\..\\secret.pre", ""},
      {"b:sub\\..\\..\\drive\\sub\\part.pre", ""},  // back in, but it left first
      {"..\\secret.pre", ""},
      {"\\secret.pre", "secret.pre"},  // the current directory is the drive
      {"\\etc\\passwd", "etc/passwd"},
      {"c:..\\secret.pre", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dos_name);
    EXPECT_EQ(host_path(c.dos_name), c.host);
    if (c.host.empty()) {
      errno = 0;
      EXPECT_EQ(read_all(c.dos_name, FileMode::read_binary), "<none>");
      EXPECT_EQ(errno, ENOENT);
      EXPECT_FALSE(dos_file_exists(c.dos_name));
      EXPECT_EQ(find_in_append(c.dos_name, {}), "");
      EXPECT_FALSE(dos_open(c.dos_name, FileMode::write_binary));
    }
  }
  EXPECT_EQ(read_all("b:\\etc\\passwd", FileMode::read_binary), "the drive's own");
  EXPECT_EQ(dir.read("secret.pre"), "the parent's file");  // not created over either
  ::unsetenv("LUMAFOIL_DRIVE_B");
}

// A link the user put inside the drive's folder is followed, wherever it
// points; ".." after it is still taken on the name, not on the link's target.
TEST(DosFiles, LinksInsideTheDriveAreFollowed) {
  test::TempDir dir;
  dir.write("elsewhere/deep/notes.pre", "notes");
  dir.write("drive/top.pre", "top");
  ASSERT_EQ(::symlink((dir.path() + "/elsewhere/deep").c_str(), (dir.path() + "/drive/link").c_str()), 0);
  ::setenv("LUMAFOIL_DRIVE_B", (dir.path() + "/drive").c_str(), 1);
  host_files_changed();
  EXPECT_EQ(read_all("b:link\\notes.pre", FileMode::read_binary), "notes");
  EXPECT_EQ(read_all("b:link\\..\\top.pre", FileMode::read_binary), "top");
  ::unsetenv("LUMAFOIL_DRIVE_B");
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
  ::setenv("LUMAFOIL_DRIVE_D", "/dev", 1);
  auto full = dos_open("d:full", FileMode::write_binary);
  ::unsetenv("LUMAFOIL_DRIVE_D");
  ASSERT_TRUE(full);
  char block[8192] = {};
  bool ok = full->write(block, sizeof block) && full->close();
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace lf
