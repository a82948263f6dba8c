/*
 * Lists the regular files of one host directory.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/files.h"

namespace lf {

bool list_directory(std::string_view dos_directory, std::vector<std::string>& names) {
  names.clear();
  std::string dir = host_path(dos_directory);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  errno = 0;
  while (dirent* e = ::readdir(d)) {
    std::string path = dir + "/" + e->d_name;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(e->d_name);
    // readdir returns null both at the end and on failure, and only errno tells them apart, so
    // what stat left there must go.
    errno = 0;
  }
  // Saved because closedir may change errno, which the caller reads on failure.
  int failure = errno;
  ::closedir(d);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; });
  errno = failure;
  return failure == 0;
}

}  // namespace lf
