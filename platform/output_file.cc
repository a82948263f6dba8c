// One rule for every output name: a device, FIFO or terminal written
// directly, a regular file replaced through a temporary file beside it.
#include "platform/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/files.h"
#include "platform/replacement_file.h"

namespace lf {
namespace {

constexpr int MaxLinks = 40;  // as the kernel allows in one path

int errno_or_io() { return errno != 0 ? errno : EIO; }

bool all_digits(std::string_view s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The descriptor of this process that `path` names (/dev/stdout, /dev/fd/3,
// /proc/self/fd/1, or a link to one of them), or -1. Such a name is written
// through the descriptor itself: reopening it would start a file the shell
// opened for appending at its first byte, and a regular file behind it must
// not be replaced by renaming something over the name in /dev.
int descriptor_named(const std::string& path) {
  const std::string own_fds = "/proc/" + std::to_string(::getpid()) + "/fd";
  std::string at = path;
  for (int i = 0; i <= MaxLinks; ++i) {
    std::size_t slash = at.rfind('/');
    std::string name = slash == std::string::npos ? at : at.substr(slash + 1);
    if (all_digits(name)) {
      char real[PATH_MAX];
      if (::realpath(folder_of(at).c_str(), real) && own_fds == real) return std::stoi(name);
    }
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return -1;
    char link[PATH_MAX];
    ssize_t n = ::readlink(at.c_str(), link, sizeof link - 1);
    if (n <= 0) return -1;
    std::string target(link, static_cast<std::size_t>(n));
    at = target[0] == '/' ? target : folder_of(at) + "/" + target;
  }
  return -1;
}

// Opens `path` for writing where it stands when it names a descriptor of
// this process or something that is not a regular file (a device, FIFO,
// terminal, or a link to one): 0 with `fd` set. 0 with `fd` -1 when it
// names a regular file or nothing (or a link to either); EISDIR for a
// folder; else the errno of the open.
int open_unless_regular(const std::string& path, int& fd) {
  fd = -1;
  if (path.empty()) return ENOENT;
  if (int n = descriptor_named(path); n >= 0) {
    int dup = ::fcntl(n, F_DUPFD_CLOEXEC, 0);
    if (dup < 0) return errno_or_io();
    int flags = ::fcntl(dup, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
      ::close(dup);
      return EBADF;
    }
    fd = dup;
    return 0;
  }
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return 0;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  // Opened as it is: no O_CREAT, so what is found is never made anew, and
  // no O_TRUNC, which means nothing to a device or FIFO.
  int opened = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (opened < 0) return errno_or_io();
  struct stat now;
  if (::fstat(opened, &now) == 0 && !S_ISREG(now.st_mode)) {
    fd = opened;
    return 0;
  }
  // A regular file took the name between the look and the open: it is
  // treated as any regular file is.
  ::close(opened);
  return 0;
}

}  // namespace

int open_streamed_output(const std::string& host_path, int& fd) {
  if (int e = open_unless_regular(host_path, fd); e != 0 || fd >= 0) return e;
  // A file without any write bit is kept, as OutputFile keeps it (the
  // superuser would pass the open's own test).
  struct stat st;
  if (::lstat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) return EACCES;
  // Made anew or emptied, as a shell's > does; never through a link at the
  // name, which could send the stream into a file the user did not name.
  fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  return fd < 0 ? errno_or_io() : 0;
}

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() { abandon(); }

int OutputFile::open_direct(int fd) {
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    int e = errno_or_io();
    ::close(fd);
    return e;
  }
  direct_file_ = std::make_unique<DosFile>(f, FileMode::write_binary, path_);
  file_ = direct_file_.get();
  direct_ = true;
  return 0;
}

int OutputFile::open(const std::string& host_path) {
  abandon();
  path_ = host_path;
  direct_ = false;
  error_ = 0;
  int fd = -1;
  if (int e = open_unless_regular(host_path, fd); e != 0) return e;
  if (fd >= 0) return open_direct(fd);

  auto replacement = std::make_unique<ReplacementFile>();
  if (int e = replacement->create(host_path, FileMode::write_binary, ReplacementFile::Links::replace); e != 0) return e;
  replacement->without_sync();
  replacement_ = std::move(replacement);
  file_ = &replacement_->file();
  return 0;
}

bool OutputFile::write(const void* data, std::size_t length) {
  if (error_ != 0) return false;
  if (!file_) {
    error_ = EBADF;
    return false;
  }
  errno = 0;
  if (length > 0 && !file_->write(data, length)) {
    error_ = errno_or_io();
    return false;
  }
  return true;
}

bool OutputFile::flush() {
  if (error_ != 0) return false;
  if (!file_) {
    error_ = EBADF;
    return false;
  }
  errno = 0;
  if (!file_->flush()) {
    error_ = errno_or_io();
    return false;
  }
  return true;
}

int OutputFile::close() {
  if (closed_) return 0;
  if (!file_) return error_ != 0 ? error_ : EBADF;
  // The last bytes are flushed apart from the close, so that their errno
  // (ENOSPC, EPIPE) is the one reported.
  flush();
  int e = error_;
  if (direct_) {
    errno = 0;
    if (!direct_file_->close() && e == 0) e = errno_or_io();
    direct_file_.reset();
    file_ = nullptr;
    closed_ = e == 0;
    return e;
  }
  if (e != 0) {
    abandon();
    return e;
  }
  file_ = nullptr;
  errno = 0;
  if (!replacement_->close()) {
    e = errno_or_io();
    replacement_.reset();  // removes the temporary file
    return e;
  }
  closed_ = true;
  return 0;
}

int OutputFile::commit() {
  if (int e = close(); e != 0) return e;
  closed_ = false;
  if (direct_) return 0;
  errno = 0;
  int e = replacement_->put_in_place() ? 0 : errno_or_io();
  replacement_.reset();  // removes the temporary file unless it was put in place
  return e;
}

void OutputFile::abandon() {
  file_ = nullptr;
  closed_ = false;
  direct_file_.reset();
  replacement_.reset();
}

std::string describe_output_error(const std::string& path, int error) { return path + ": " + std::strerror(error); }

}  // namespace lf
