/*
 * Runs an output file object through open, write, commit and abandon in a fresh temporary folder,
 * then looks at the folder as a user would find it. Regular files, new names and links to files
 * must be replaced as a whole, while devices, FIFOs and descriptors are written directly. A table
 * of setup and check functions covers the kinds of name, and two further tests cover failures.
 * Names are mostly relative, so the temporary folder has to be the working folder. Small guards
 * redirect standard output or ignore a signal and undo that when they go out of scope.
 */
#include "platform/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

using test::read_file;

// readlink adds no terminating zero, so the string is built from the returned length. The word for
// failure cannot equal a target these tests expect.
std::string link_target(const std::string& path) {
  char buf[4096];
  ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
  return n < 0 ? "<no link>" : std::string(buf, static_cast<std::size_t>(n));
}

// lstat does not follow links, so a link to a regular file gives false; that is how a replaced
// link is told from a kept one.
bool is_regular_file(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The names in the test's folder: a temporary file left behind shows here.
std::vector<std::string> names_here() {
  std::vector<std::string> names;
  DIR* d = ::opendir(".");
  while (dirent* e = ::readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  ::closedir(d);
  // readdir promises no order, and the lists taken before and after are compared whole.
  std::sort(names.begin(), names.end());
  return names;
}

// The umask can only be read by setting it, so it is zeroed for a moment and put back. With a
// umask of 022 the result is 0644.
mode_t umask_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Standard output sent to a file for the guard's life.
class StdoutToFile {
 public:
  explicit StdoutToFile(const std::string& path) {
    // Text still buffered belongs to the old standard output and must leave before descriptor 1
    // changes.
    std::fflush(stdout);
    saved_ = ::dup(1);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ::dup2(fd, 1);
    ::close(fd);
  }
  ~StdoutToFile() {
    ::dup2(saved_, 1);
    ::close(saved_);
  }

 private:
  int saved_;
};

constexpr const char* Bytes = "new output\n";

// Each row sets up what is at the name "out" in a fresh folder, opens it,
// writes and commits, and checks what the user finds afterwards.
struct Case {
  const char* what;
  std::function<void()> setup;
  std::string name;  // the name opened
  int open_error;    // 0: the output is written and committed
  std::function<void()> check;
};

TEST(OutputFile, OneRuleForEveryName) {
  // These outlive the setup function because the same row's check reads or closes them; the
  // lambdas capture them by reference.
  int fifo_reader = -1;
  int open_fd = -1;
  std::unique_ptr<StdoutToFile> redirect;
  const std::vector<Case> cases = {
      {"a new file gets the umask's mode", [] {}, "out", 0,
       [] {
         EXPECT_EQ(read_file("out"), Bytes);
         struct stat st;
         ASSERT_EQ(::stat("out", &st), 0);
         EXPECT_EQ(st.st_mode & 07777, umask_mode());
       }},
      {"a regular file is replaced and keeps its mode",
       [] {
         std::FILE* f = std::fopen("out", "wb");
         // 34 bytes against the 11 of the new output: writing over the file without truncating it
         // would leave a tail, and the comparison would fail.
         std::fputs("old and longer than the new output", f);
         std::fclose(f);
         ::chmod("out", 0604);
       },
       "out", 0,
       [] {
         EXPECT_EQ(read_file("out"), Bytes);
         struct stat st;
         ASSERT_EQ(::stat("out", &st), 0);
         EXPECT_EQ(st.st_mode & 07777, 0604u);
       }},
      {"a link to a file is replaced, its target untouched",
       [] {
         std::FILE* f = std::fopen("target", "wb");
         std::fputs("keep", f);
         std::fclose(f);
         ASSERT_EQ(::symlink("target", "out"), 0);
       },
       "out", 0,
       [] {
         EXPECT_EQ(read_file("target"), "keep");
         EXPECT_TRUE(is_regular_file("out"));
         EXPECT_EQ(read_file("out"), Bytes);
       }},
      {"a dangling link is replaced, its target not made", [] { ASSERT_EQ(::symlink("missing", "out"), 0); }, "out", 0,
       [] {
         EXPECT_TRUE(is_regular_file("out"));
         EXPECT_EQ(read_file("out"), Bytes);
         EXPECT_NE(::access("missing", F_OK), 0);
       }},
      {"a link to /dev/null is written, the link kept", [] { ASSERT_EQ(::symlink("/dev/null", "out"), 0); }, "out", 0,
       [] { EXPECT_EQ(link_target("out"), "/dev/null"); }},
      {"a link to a FIFO is written, the link kept",
       [&] {
         ASSERT_EQ(::mkfifo("pipe", 0600), 0);
         ASSERT_EQ(::symlink("pipe", "out"), 0);
         // Without a reader, opening the FIFO for writing would block or fail. O_NONBLOCK lets
         // this end open before there is a writer.
         fifo_reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
       },
       "out", 0,
       [&] {
         char buf[64] = {};
         EXPECT_EQ(::read(fifo_reader, buf, sizeof buf), static_cast<ssize_t>(std::strlen(Bytes)));
         EXPECT_STREQ(buf, Bytes);
         EXPECT_EQ(link_target("out"), "pipe");
         ::close(fifo_reader);
       }},
      {"/dev/fd/N writes through the descriptor, after what it wrote",
       [&] {
         open_fd = ::open("sink", O_WRONLY | O_CREAT | O_TRUNC, 0644);
         // Opening the file afresh at offset 0 would overwrite these five bytes; the check wants
         // "head:" still in front of the new output.
         ASSERT_EQ(::write(open_fd, "head:", 5), 5);
       },
       "", 0,
       [&] {
         ::close(open_fd);
         EXPECT_EQ(read_file("sink"), std::string("head:") + Bytes);
       }},
      {"a link to /dev/stdout writes to standard output, the link kept",
       [&] {
         redirect = std::make_unique<StdoutToFile>("stdout.txt");
         ASSERT_EQ(::symlink("/dev/stdout", "out"), 0);
       },
       "out", 0,
       [&] {
         // Standard output is given back first, so that a failed expectation prints to the real
         // one and not into the file.
         redirect.reset();
         EXPECT_EQ(read_file("stdout.txt"), Bytes);
         EXPECT_EQ(link_target("out"), "/dev/stdout");
       }},
      {"a folder is refused and kept", [] { ASSERT_EQ(::mkdir("out", 0755), 0); }, "out", EISDIR,
       [] {
         struct stat st;
         EXPECT_TRUE(::stat("out", &st) == 0 && S_ISDIR(st.st_mode));
       }},
      {"a link to a folder is refused and kept",
       [] {
         ASSERT_EQ(::mkdir("folder", 0755), 0);
         ASSERT_EQ(::symlink("folder", "out"), 0);
       },
       "out", EISDIR, [] { EXPECT_EQ(link_target("out"), "folder"); }},
      {"a missing folder", [] {}, "nowhere/out", ENOENT, [] {}},
      {"a file without write permission is refused and kept",
       [] {
         std::FILE* f = std::fopen("out", "wb");
         std::fputs("mine", f);
         std::fclose(f);
         ::chmod("out", 0444);
       },
       "out", EACCES, [] { EXPECT_EQ(read_file("out"), "mine"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    c.setup();
    // An empty name stands for /dev/fd/N. The number exists only once setup has opened the
    // descriptor, so the name is built after it.
    std::string name = c.name.empty() ? "/dev/fd/" + std::to_string(open_fd) : c.name;
    OutputFile out;
    ASSERT_EQ(out.open(name), c.open_error) << std::strerror(c.open_error);
    if (c.open_error == 0) {
      EXPECT_TRUE(out.write(Bytes, std::strlen(Bytes)));
      EXPECT_EQ(out.commit(), 0);
    }
    c.check();
    if (c.open_error != 0) {
      EXPECT_FALSE(out.is_open());
    }
  }
}

// Ignores a signal for the guard's life.
class SignalIgnored {
 public:
  // By default SIGXFSZ and SIGPIPE end the process. Ignored, they let the failing write return
  // EFBIG or EPIPE, which the tests look for.
  explicit SignalIgnored(int signal) : signal_(signal) { old_ = std::signal(signal, SIG_IGN); }
  ~SignalIgnored() { std::signal(signal_, old_); }

 private:
  int signal_;
  void (*old_)(int);
};

// A failed output leaves the old file as it was and no temporary file.
TEST(OutputFile, AFailureKeepsTheOldFileAndLeavesNoTemporary) {
  test::TempDir dir;
  dir.write("out", "old");
  const std::vector<std::string> before = names_here();
  {
    OutputFile out;
    ASSERT_EQ(out.open("out"), 0);
    EXPECT_FALSE(out.direct());
    out.write("half", 4);
    out.abandon();
    EXPECT_EQ(read_file("out"), "old");
    // Checked while the object still exists, so abandon itself must have removed the temporary
    // file, not the destructor.
    EXPECT_EQ(names_here(), before);
  }
  {
    OutputFile out;  // dropped without a commit
    ASSERT_EQ(out.open("out"), 0);
    out.write("half", 4);
  }
  EXPECT_EQ(read_file("out"), "old");
  EXPECT_EQ(names_here(), before);
  {
    // A file size limit stands in for a full disk under a regular file.
    SignalIgnored no_sigxfsz(SIGXFSZ);
    rlimit old_limit;
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit small = old_limit;
    // Only the soft limit is lowered, so it can be raised again afterwards. Ten blocks of 1000
    // bytes pass 4096 within the fifth.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    OutputFile out;
    ASSERT_EQ(out.open("out"), 0);
    const std::string block(1000, 'x');
    for (int i = 0; i < 10; ++i) out.write(block.data(), block.size());
    // The result is kept and the limit restored before any expectation, since a failure message
    // written to a file would come under the limit too.
    int e = out.commit();
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    EXPECT_EQ(e, EFBIG);
    EXPECT_EQ(read_file("out"), "old");
    EXPECT_EQ(names_here(), before);
  }
}

// A device or FIFO that refuses bytes gives its errno: at a write, at a
// flush or at the commit, whichever first hands the bytes to the host.
TEST(OutputFile, ADirectOutputReportsTheHostsRefusal) {
  test::TempDir dir;
  {
    ASSERT_EQ(::symlink("/dev/full", "full"), 0);
    OutputFile out;
    ASSERT_EQ(out.open("full"), 0);
    EXPECT_TRUE(out.direct());
    // The result is not checked: the bytes may only be buffered here, and the refusal then shows
    // at the commit.
    out.write(Bytes, std::strlen(Bytes));
    EXPECT_EQ(out.commit(), ENOSPC);
    EXPECT_EQ(link_target("full"), "/dev/full");
  }
  {
    SignalIgnored no_sigpipe(SIGPIPE);
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
    OutputFile out;
    ASSERT_EQ(out.open("pipe"), 0);
    // The flush hands the bytes over while the reader is still there, so the later failure comes
    // from the closed pipe alone.
    EXPECT_TRUE(out.write("seen", 4) && out.flush());
    ::close(reader);  // the reader quits
    // Either call may be the one that fails, depending on when the bytes reach the pipe, so only
    // the two together are expected to be false.
    EXPECT_FALSE(out.write(Bytes, std::strlen(Bytes)) && out.flush());
    EXPECT_EQ(out.error(), EPIPE);
    EXPECT_FALSE(out.write("more", 4));  // nothing after the refusal
    // The first error stays: the commit reports the same EPIPE although the write before it was
    // turned away.
    EXPECT_EQ(out.commit(), EPIPE);
  }
}

}  // namespace
}  // namespace lf
