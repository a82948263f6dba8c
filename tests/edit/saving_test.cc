// The save and exit dialog and saving: under the presentation's own name,
// under a typed name, a save that fails part way or is killed, and the
// files beside the presentation, its mode and owner, a link to it and a
// presentation or folder that may not be written.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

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

TEST(EditSaving, APresentationIsSavedInTheEncodingAndLineEndsItWasReadIn) {
  struct Case {
    const char* name;
    const char* mode;
    std::string file, saved;
  } cases[] = {
      // \x82 typed is é; "Caf" + é in the file.
      {"UTF-8 with LF", "/e", "Caf\xC3\xA9\n", "\xC3\xA9t\xC3\xA9 Caf\xC3\xA9\n"},
      {"UTF-8 with a byte-order mark and CR LF", "",
       "\xEF\xBB\xBF"
       "Caf\xC3\xA9\r\n",
       "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9 Caf\xC3\xA9\r\n"},
      {"code page with CR LF", "", "Caf\x82\r\n", "\x82t\x82 Caf\x82\r\n"},
      {"code page with LF", "/e", "Caf\x82\n", "\x82t\x82 Caf\x82\n"},
      {"ASCII with LF", "/e", "Cafe\nBar\n", "\x82t\x82 Cafe\nBar\n"},
      // Mixed line ends take the first line's.
      {"LF, then CR LF", "/e", "Cafe\nBar\r\n", "\x82t\x82 Cafe\nBar\n"},
      {"CR LF, then LF", "/e", "Cafe\r\nBar\n", "\x82t\x82 Cafe\r\nBar\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun editor;
    EXPECT_EQ(editor.run_on_talk(c.file, c.mode, keys_of("\x82t\x82 ") + std::vector<int>{Esc, Enter, Enter}), 0);
    EXPECT_EQ(editor.keys_left, 0);
    EXPECT_EQ(editor.dir.read("talk.pre"), c.saved);
    EXPECT_EQ(editor.dir.read("talk.bak"), c.file);
  }
}

TEST(EditSaving, AUTF8PresentationShowsItsCharactersInTheCodePage) {
  EditorRun editor;
  editor.dir.write("talk.pre", "Caf\xC3\xA9 cr\xC3\xA8me\n");
  EXPECT_EQ(editor.run({"/e", "talk"}, {Esc, 'e', Enter, 'y'}), 0);
  EXPECT_TRUE(editor.screen.showed("Caf\x82 cr\x8Ame"));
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

// Keys that type at the start of the first line, save and exit; then, for a
// save that was refused, acknowledge the message and exit without saving.
std::vector<int> type_and_save(const std::string& text) {
  return keys_of(text) + std::vector<int>{Esc, Enter, Enter, Enter, Esc, 'e', Enter, 'y'};
}

// The names in the test folder besides the editor's own set-up files.
std::set<std::string> entries(const EditorRun& editor, const std::string& sub = "") {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(editor.dir.path() + sub)) {
    std::string n = e.path().filename().string();
    if (n != "lfconf.dat" && n != "c40.key") names.insert(n);
  }
  return names;
}

bool is_link(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

struct stat stat_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// Runs `body` in a child process and returns its wait status: for faults
// that end the process, and for dropping the superuser's rights.
int in_child(const std::function<void()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// The superuser passes every permission check; a child that tests a
// permission gives the folder to the unprivileged "nobody" and takes on
// that user's rights first.
constexpr uid_t Nobody = 65534;
void drop_rights_if_superuser(const std::string& folder) {
  if (::geteuid() != 0) return;
  std::error_code e;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, e))
    if (::lchown(entry.path().c_str(), Nobody, Nobody) != 0) ::_exit(3);
  if (::chown(folder.c_str(), Nobody, Nobody) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 ||
      ::setuid(Nobody) != 0)
    ::_exit(3);
}

TEST(EditSaving, AFullDiskLeavesTheOldFileIntact) {
  EditorRun editor;
  editor.dir.write("talk.pre", "Old text\r\n");
  // Files may grow to 100 bytes: the backup fits, the new text does not,
  // and writing it fails part way as on a full disk.
  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  const std::string typed(50, 'N');
  int status = editor.run({"/e", "talk"}, type_and_save(typed + "\r" + typed));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_TRUE(editor.screen.showed("Cannot create file. File talk.pre"));
  EXPECT_TRUE(
      editor.screen.showed_row("Type \x11\xC4\xD9, then try again with new diskette or volume. (Disk may be full)"));
  EXPECT_EQ(editor.dir.read("talk.pre"), "Old text\r\n");
  EXPECT_EQ(entries(editor), (std::set<std::string>{"talk.bak", "talk.pre"}));  // nothing left beside it
}

// A typed name stays inside its drive's folder: one that climbs above it is
// refused as a name, and nothing is written beside the drive's folder.
TEST(EditSaving, ATypedNameAboveItsDriveIsNotCreated) {
  EditorRun editor;
  editor.dir.write("drive/talk.pre", "Hello\r\n");
  editor.dir.write("drive/c40.key", std::string(2048, '\0'));
  ::setenv("LUMAFOIL_DRIVE_B", (editor.dir.path() + "/drive").c_str(), 1);
  auto keys = std::vector<int>{Esc, Enter} + keys_of("..\\out") + std::vector<int>{Enter, Enter, Esc, 'e', Enter, 'y'};
  int status = editor.run({"talk"}, keys);
  ::unsetenv("LUMAFOIL_DRIVE_B");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_TRUE(editor.screen.showed("Error 9.1: Invalid presentation file name. File out"));
  EXPECT_FALSE(editor.screen.showed("Disk may be full"));
  EXPECT_EQ(entries(editor), (std::set<std::string>{"drive"}));
  EXPECT_EQ(entries(editor, "/drive"), (std::set<std::string>{"talk.pre", "talk.bak"}));
}

TEST(EditSaving, AProcessKilledAnywhereInTheBackupOrTheSaveLeavesTheOldFileWhole) {
  std::string old_text, new_text;
  std::vector<int> typing;
  for (int i = 0; i < 5; ++i) {
    typing = typing + keys_of(std::string(50, 'N')) + std::vector<int>{Enter};
    new_text += std::string(50, 'N') + "\r\n";
  }
  for (int i = 0; i < 600; ++i) old_text += "Line " + std::to_string(i) + " of the old text\r\n";
  new_text += old_text;
  const long old_size = static_cast<long>(old_text.size()), new_size = static_cast<long>(new_text.size());
  // The process dies (SIGXFSZ, whose default action ends it on the spot)
  // at the first write past the limit: inside the backup, inside the new
  // text at each of its buffer flushes, or not at all.
  for (long limit : {0L, 1L, 4096L, old_size - 1, old_size, old_size + 1, old_size + 4096, old_size + 8192,
                     new_size - 1, new_size}) {
    SCOPED_TRACE(limit);
    EditorRun editor;
    editor.dir.write("talk.pre", old_text);
    int status = in_child([&] {
      rlimit none{0, 0}, files{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
      ::setrlimit(RLIMIT_CORE, &none);
      ::setrlimit(RLIMIT_FSIZE, &files);
      ::signal(SIGXFSZ, SIG_DFL);
      editor.run({"/e", "talk"}, typing + std::vector<int>{Esc, Enter, Enter});
    });
    std::string now = editor.dir.read("talk.pre");
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
      EXPECT_TRUE(now == old_text);
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(now == new_text);
      EXPECT_TRUE(editor.dir.read("talk.bak") == old_text);
    }
  }
}

TEST(EditSaving, NothingBesideThePresentationIsFollowedOrReplaced) {
  // Entries an attacker may put beside the presentation: at the name a
  // save used to write to, and at the backup's name.
  struct Case {
    const char* name;
    const char* entry;
    bool link;  // a link to the victim file, else a file of its own
  } cases[] = {
      {"a link at the old temporary name", "talk.$$$", true},
      {"a file at the old temporary name", "talk.$$$", false},
      {"a link at the backup name", "talk.bak", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun editor;
    editor.dir.write("talk.pre", "Old text\r\n");
    editor.dir.write("victim", "Victim\r\n");
    std::string entry = editor.dir.path() + "/" + c.entry;
    if (c.link) {
      ASSERT_EQ(::symlink("victim", entry.c_str()), 0);
    } else {
      editor.dir.write(c.entry, "Mine\r\n");
    }
    EXPECT_EQ(editor.run({"/e", "talk"}, keys_of("New ") + std::vector<int>{Esc, Enter, Enter}), 0);
    EXPECT_EQ(editor.keys_left, 0);
    EXPECT_EQ(editor.dir.read("talk.pre"), "New Old text\r\n");
    EXPECT_FALSE(is_link(editor.dir.path() + "/talk.pre"));
    EXPECT_EQ(editor.dir.read("victim"), "Victim\r\n");
    if (std::string(c.entry) == "talk.bak") {
      // The backup takes the link's place; the file it pointed to is untouched.
      EXPECT_FALSE(is_link(entry));
      EXPECT_EQ(editor.dir.read("talk.bak"), "Old text\r\n");
    } else {
      EXPECT_EQ(is_link(entry), c.link);
      EXPECT_EQ(editor.dir.read(c.entry), c.link ? "Victim\r\n" : "Mine\r\n");
    }
    EXPECT_EQ(entries(editor), (std::set<std::string>{"talk.pre", "talk.bak", "victim", c.entry}));
  }
}

TEST(EditSaving, TheSavedFileAndItsBackupKeepTheModeOwnerAndGroup) {
  EditorRun editor;
  editor.dir.write("talk.pre", "Old text\r\n");
  const std::string talk = editor.dir.path() + "/talk.pre";
  ASSERT_EQ(::chmod(talk.c_str(), 0600), 0);
  // Another owner can only be given, and kept, by the superuser.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(talk.c_str(), Nobody, Nobody), 0);
  }
  const struct stat before = stat_of(talk);
  mode_t old_mask = ::umask(022);
  EXPECT_EQ(editor.run({"/e", "talk"}, keys_of("New ") + std::vector<int>{Esc, Enter, Enter}), 0);
  ::umask(old_mask);
  EXPECT_EQ(editor.dir.read("talk.pre"), "New Old text\r\n");
  for (const char* name : {"talk.pre", "talk.bak"}) {
    SCOPED_TRACE(name);
    struct stat after = stat_of(editor.dir.path() + "/" + name);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
  }
}

TEST(EditSaving, ALinkedPresentationIsSavedIntoTheFileItNames) {
  EditorRun editor;
  editor.dir.write("real/talk.pre", "Old text\r\n");
  const std::string link = editor.dir.path() + "/talk.pre";
  ASSERT_EQ(::symlink("real/talk.pre", link.c_str()), 0);
  EXPECT_EQ(editor.run({"/e", "talk"}, keys_of("New ") + std::vector<int>{Esc, Enter, Enter}), 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_TRUE(is_link(link));
  EXPECT_EQ(editor.dir.read("real/talk.pre"), "New Old text\r\n");
  EXPECT_EQ(entries(editor, "/real"), std::set<std::string>{"talk.pre"});
  EXPECT_EQ(editor.dir.read("talk.bak"), "Old text\r\n");  // the backup beside the name as given
}

TEST(EditSaving, AReadOnlyPresentationIsRefusedWith17AndEditingGoesOn) {
  EditorRun editor;
  editor.dir.write("talk.pre", "Old text\r\n");
  const std::string talk = editor.dir.path() + "/talk.pre";
  ASSERT_EQ(::chmod(talk.c_str(), 0444), 0);
  // Refused, the message acknowledged, more typed and saved as another name.
  auto keys = keys_of("New ") + std::vector<int>{Esc, Enter, Enter, Enter} + keys_of("More ") +
              std::vector<int>{Esc, Enter} + keys_of("other") + std::vector<int>{Enter};
  EXPECT_EQ(editor.run({"/e", "talk"}, keys), 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_TRUE(editor.screen.showed("Error 17: Cannot create file. File talk.pre"));
  EXPECT_EQ(editor.dir.read("talk.pre"), "Old text\r\n");
  EXPECT_EQ(stat_of(talk).st_mode & 07777, 0444u);
  EXPECT_EQ(editor.dir.read("other.pre"), "More New Old text\r\n");
  EXPECT_EQ(entries(editor), (std::set<std::string>{"talk.pre", "talk.bak", "other.pre"}));
}

TEST(EditSaving, AReadOnlyFolderLeavesTheOldFileWhole) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      // The backup cannot be made beside it: the editor does not start.
      {"the presentation in it", {"/e", "ro\\talk"}, "Error 6.5: Cannot create file."},
      // Reached through a link: the backup is made, the save is refused.
      {"a link into it", {"/e", "talk"}, "Error 42: DOS system. Attempt to write on write-protected diskette."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun editor;
    editor.dir.write("ro/talk.pre", "Old text\r\n");
    ASSERT_EQ(::symlink("ro/talk.pre", (editor.dir.path() + "/talk.pre").c_str()), 0);
    const std::string ro = editor.dir.path() + "/ro";
    int status = in_child([&] {
      drop_rights_if_superuser(editor.dir.path());
      if (::chmod(ro.c_str(), 0555) != 0) ::_exit(4);
      editor.run(c.args, type_and_save("New "));
      if (!editor.screen.showed(c.message)) ::_exit(5);
    });
    ::chmod(ro.c_str(), 0755);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(editor.dir.read("ro/talk.pre"), "Old text\r\n");
    EXPECT_EQ(entries(editor, "/ro"), std::set<std::string>{"talk.pre"});
  }
}

}  // namespace
}  // namespace lf::test
