// A temporary folder that a test works in: the current directory while the
// object lives, removed afterwards. The APPEND search is switched off so the
// installed data never leaks into a test. Moving into it and writing files
// tell the program that files changed (host_files_changed), as the end of a
// wait or a tick of the clock would between a user's changes and the next
// look; a test that changes files otherwise says so itself.
#pragma once
#include <string>

namespace lf::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  // Writes a file (bytes as given) below the folder.
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  // Rewrites a file with bytes of the same length and gives it back its
  // access and modification times: to a look at the host it is untouched.
  // False when the file's times could not be read or set.
  bool rewrite_unnoticed(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
  std::string old_cwd_;
  std::string old_append_;
  bool had_append_ = false;
};

}  // namespace lf::test
