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

 private:
  std::string path_;
  std::string old_cwd_;
  std::string old_append_;
  bool had_append_ = false;
};

}  // namespace lf::test
