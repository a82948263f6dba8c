/*
 * Moves the process into a fresh folder, then restores its directory and environment. Both are
 * process-wide, so objects with overlapping lives must end in reverse order of creation.
 */
#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"

namespace lf::test {

TempDir::TempDir() {
  char tmpl[] = "/tmp/lumafoil-test-XXXXXX";
  path_ = ::mkdtemp(tmpl);
  char cwd[4096];
  old_cwd_ = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  // The value is copied before setenv replaces it; the flag tells a variable set to empty from an
  // unset one.
  if (const char* a = std::getenv("LUMAFOIL_APPEND")) {
    had_append_ = true;
    old_append_ = a;
  }
  ::setenv("LUMAFOIL_APPEND", "", 1);
  if (::chdir(path_.c_str()) != 0) std::abort();
  host_files_changed();
}

TempDir::~TempDir() {
  if (::chdir(old_cwd_.c_str()) != 0) std::abort();
  host_files_changed();
  if (had_append_)
    ::setenv("LUMAFOIL_APPEND", old_append_.c_str(), 1);
  else
    ::unsetenv("LUMAFOIL_APPEND");
  std::error_code ec;
  // With an error code, a failed removal does not throw a filesystem error out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path p = std::filesystem::path(path_) / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
  host_files_changed();  // as a user would between two looks of the program
}

bool TempDir::rewrite_unnoticed(const std::string& name, const std::string& bytes) const {
  const std::string path = path_ + "/" + name;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  write(name, bytes);
  // These times were read before the write changed them.
  timespec times[2] = {st.st_atim, st.st_mtim};
  const bool kept = ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
  // write announced the change before the old times were back, so it is announced again.
  host_files_changed();
  return kept;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(std::filesystem::path(path_) / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace lf::test
