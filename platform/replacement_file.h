// A new version of a file the user owns, written under a temporary name in
// the target's folder and renamed over the target only once it is complete,
// so that a full disk, a killed process or a refused write always leaves
// the old file whole; a signal that ends the process (Ctrl-C, a closed
// terminal, kill) removes the temporary file too. The temporary file is
// created new (mkstemp: nothing that already exists there is opened,
// followed or replaced) and gets the mode, owner and group of the file it
// replaces before any byte is written.
#pragma once
#include <memory>
#include <string>

#include "platform/files.h"

namespace lf {

class ReplacementFile {
 public:
  // How the target name is taken when it is a symbolic link.
  enum class Links {
    write_through,  // the file the link points to gets the new text; the link stays
    replace,        // the link itself is replaced by the new file (its target is untouched)
  };

  ReplacementFile() = default;
  // Removes the temporary file unless it was put in place.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Creates the temporary file for `target`, a host path. The new file gets
  // the mode, owner and group (where the host permits) of `attributes_from`
  // when that names a regular file, else of the target when it is one, else
  // the umask's mode. Returns 0, or an errno value: EACCES when the target
  // exists but may not be written (no write permission, or no write bit at
  // all, which also holds the superuser back), EISDIR when it is not a
  // regular file, ELOOP for a chain of links that does not end, else what
  // creating the temporary file gave (a read-only folder: EACCES or EROFS).
  // read_only() tells the first case from the others.
  int create(const std::string& target, FileMode mode, Links links, const std::string& attributes_from = "");
  bool read_only() const { return read_only_; }

  // The open temporary file; valid between create() and close().
  DosFile& file() { return *file_; }

  // Leaves out the syncs of close() and put_in_place(), for an output the
  // program can make again (a print image, a PDF, a picture, a font): a
  // reader still never sees a half-written file at the name, only a crash
  // of the whole machine can leave less than the new file there, and a sync
  // takes longer than composing and writing a 100-page PDF.
  void without_sync() { synced_ = false; }

  // Flushes and closes the temporary file and syncs it to the disk. False
  // (errno set) when any step failed.
  bool close();

  // Renames the closed temporary file over the target. False (errno set)
  // when that failed; the temporary file is then removed.
  bool put_in_place();

  // The path that is replaced: the target with its links resolved when
  // writing through them.
  const std::string& target() const { return target_; }
  const std::string& temporary() const { return temporary_; }

 private:
  std::unique_ptr<DosFile> file_;
  int sync_fd_ = -1;  // a second descriptor of the temporary file, for fsync after fclose
  std::string target_;
  std::string temporary_;
  bool read_only_ = false;
  bool placed_ = false;
  bool synced_ = true;
  int slot_ = -1;  // the temporary file's place among those a signal removes
};

// `path` with every symbolic link in its last component followed (a link's
// relative target is taken from the link's folder); the path itself when it
// is no link. Empty, with errno ELOOP, for more than 40 links in a row.
std::string resolve_links(const std::string& path);

}  // namespace lf
