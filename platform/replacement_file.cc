// Writing a new version of a file beside it and renaming it into place.
#include "platform/replacement_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>

#include "platform/files.h"

namespace lf {
namespace {

constexpr int MaxLinks = 40;  // as the kernel allows in one path

mode_t umask_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Syncs a folder so that a rename in it is on the disk; best effort (some
// file systems refuse it, and the file itself is already synced).
void sync_folder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The temporary files not yet put in place, removed when a signal ends the
// process (Ctrl-C, a closed terminal, kill): the old file stays whole, and
// no half-written copy is left beside it.
struct TemporarySlot {
  char path[4096];
  volatile std::sig_atomic_t used;
};
TemporarySlot temporaries[8];
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previous_actions[std::size(EndingSignals)];

// Removes the temporary files, then lets the handler that was there before
// (the terminal's, which puts the screen back) or the default action run.
void remove_temporaries(int sig) {
  for (TemporarySlot& slot : temporaries)
    if (slot.used) ::unlink(slot.path);
  for (std::size_t i = 0; i < std::size(EndingSignals); ++i)
    if (EndingSignals[i] == sig) sigaction(sig, &previous_actions[i], nullptr);
  raise(sig);
}

// A signal the process ignores (nohup, a background job's Ctrl-C) stays
// ignored.
void watch_ending_signals() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  for (std::size_t i = 0; i < std::size(EndingSignals); ++i) {
    if (sigaction(EndingSignals[i], nullptr, &previous_actions[i]) != 0 || previous_actions[i].sa_handler == SIG_IGN)
      continue;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = remove_temporaries;
    sigemptyset(&sa.sa_mask);
    sigaction(EndingSignals[i], &sa, nullptr);
  }
}

// Taken by the threads that make files side by side (lffont's sets); the
// signal handler only reads the slots.
std::mutex temporaries_lock;

int remember_temporary(const std::string& path) {
  if (path.size() >= sizeof temporaries[0].path) return -1;
  const std::lock_guard<std::mutex> hold(temporaries_lock);
  watch_ending_signals();
  for (int i = 0; i < static_cast<int>(std::size(temporaries)); ++i) {
    if (temporaries[i].used) continue;
    std::memcpy(temporaries[i].path, path.c_str(), path.size() + 1);
    // The whole path is written before a handler can see the slot in use.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    temporaries[i].used = 1;
    return i;
  }
  return -1;
}

void forget_temporary(int& slot) {
  if (slot >= 0) {
    const std::lock_guard<std::mutex> hold(temporaries_lock);
    temporaries[slot].used = 0;
  }
  slot = -1;
}

}  // namespace

std::string resolve_links(const std::string& path) {
  std::string at = path;
  for (int i = 0; i <= MaxLinks; ++i) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4095) + 1, '\0');
    ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
    if (n < 0) return at;
    link.resize(static_cast<std::size_t>(n));
    at = !link.empty() && link[0] == '/' ? link : folder_of(at) + "/" + link;
  }
  errno = ELOOP;
  return {};
}

ReplacementFile::~ReplacementFile() {
  if (file_) file_.reset();
  if (sync_fd_ >= 0) ::close(sync_fd_);
  if (!placed_ && !temporary_.empty()) {
    ::unlink(temporary_.c_str());
    host_files_changed();
  }
  forget_temporary(slot_);
}

int ReplacementFile::create(const std::string& target, FileMode mode, Links links, const std::string& attributes_from) {
  if (target.empty()) return ENOENT;  // a name that maps to no host path
  target_ = links == Links::write_through ? resolve_links(target) : target;
  if (target_.empty()) return ELOOP;

  struct stat st;
  bool have_attributes = false;
  if (::lstat(target_.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    if (!S_ISREG(st.st_mode)) return EISDIR;
    // A file without write permission is the user's to change, not ours:
    // renaming over it would go round its mode. The superuser passes every
    // access test, so a file with no write bit at all is refused too.
    if (::access(target_.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0) {
      read_only_ = true;
      return EACCES;
    }
    have_attributes = true;
  }
  struct stat like;
  if (!attributes_from.empty() && ::stat(attributes_from.c_str(), &like) == 0 && S_ISREG(like.st_mode)) {
    st = like;
    have_attributes = true;
  }

  std::size_t slash = target_.rfind('/');
  std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  std::string pattern = folder + name + ".XXXXXX";
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  temporary_ = pattern;
  slot_ = remember_temporary(temporary_);
  // Owner and group first: changing them may clear the set-id bits that
  // the mode then puts back. Either may be refused; the group alone is
  // often allowed when the owner is not.
  if (have_attributes && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
    if (::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
      // The new file keeps the saver's group; the mode below still holds.
    }
  }
  if (::fchmod(fd, have_attributes ? (st.st_mode & 07777) : umask_mode()) != 0) {
    int e = errno;
    ::close(fd);
    return e;
  }
  sync_fd_ = ::dup(fd);
  std::FILE* f = sync_fd_ >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!f) {
    int e = errno;
    ::close(fd);
    return e;
  }
  file_ = std::make_unique<DosFile>(f, mode, temporary_);
  return 0;
}

bool ReplacementFile::close() {
  if (!file_) {
    errno = EBADF;
    return false;
  }
  bool ok = file_->close();
  int e = errno;
  file_.reset();
  if (ok && synced_ && ::fsync(sync_fd_) != 0) {
    ok = false;
    e = errno;
  }
  ::close(sync_fd_);
  sync_fd_ = -1;
  errno = e;
  return ok;
}

bool ReplacementFile::put_in_place() {
  if (file_ || temporary_.empty() || placed_) {
    errno = EBADF;
    return false;
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    int e = errno;
    ::unlink(temporary_.c_str());
    host_files_changed();
    temporary_.clear();
    forget_temporary(slot_);
    errno = e;
    return false;
  }
  placed_ = true;
  forget_temporary(slot_);
  host_files_changed();
  if (synced_) sync_folder(folder_of(target_));
  return true;
}

}  // namespace lf
