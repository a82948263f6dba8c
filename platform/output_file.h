// Where every output a program makes (a print image, a picture, a PDF, a
// font file) is written, by one rule for the name it is given:
//  - a name that is, or links to, something other than a regular file (a
//    terminal, a FIFO, a device, /dev/null, /dev/stdout) is written directly:
//    opened for writing, never created, truncated or replaced; a descriptor
//    of this process (/dev/stdout, /dev/fd/N) is written through itself;
//  - otherwise the bytes go to a new temporary file beside the name, renamed
//    over it when the output is committed, so a symbolic link at the name is
//    replaced by the new file and what it pointed to is untouched, and a
//    failed or abandoned output leaves the old file exactly as it was;
//  - a folder at the name (or a link to one) is refused and kept.
// The new file gets the mode the umask gives a new file, or the mode, owner
// and group of the regular file it replaces; a file without write permission
// is refused, as opening it for writing would be.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/files.h"

namespace lf {

class ReplacementFile;

class OutputFile {
 public:
  OutputFile();
  // Abandons the output unless it was committed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `host_path` for writing. Returns 0, or an errno value for
  // strerror: EISDIR for a folder at the name, ENOENT for a folder on the way
  // that does not exist, EACCES for a file that may not be written or a
  // folder that may not be written in, else what the host gave.
  int open(const std::string& host_path);

  // Appends `length` bytes. False when the host refused them (or an earlier
  // write); error() then holds the errno, and nothing more is written.
  bool write(const void* data, std::size_t length);
  // Hands the bytes held so far to the host: a reader of a FIFO or terminal
  // sees them now. False as write() is.
  bool flush();

  // Ends the output: flushes and closes it and, for a temporary file,
  // renames it over the name (unsynced: an output can be made again, and a
  // sync costs more than a deck's whole PDF). Returns 0, or the errno of the first
  // failure (including an earlier write's); on failure the temporary file is
  // removed and an old file at the name is kept as it was.
  int commit();
  // Ends the writing but not the output: flushes and closes it, a temporary
  // file kept under its temporary name, so that many outputs can
  // wait for their commit() without holding a descriptor each. Returns 0,
  // or the errno of the first failure (the output is then abandoned).
  int close();
  // Ends the output without putting it in place: a temporary file is
  // removed, a direct output is closed. Does nothing when none is open.
  void abandon();

  bool is_open() const { return file_ != nullptr; }
  // True when the name is written directly (no temporary file).
  bool direct() const { return direct_; }
  // The errno of the first failed write or flush; 0 while all went well.
  int error() const { return error_; }
  // The name as given to open(), for messages.
  const std::string& path() const { return path_; }

 private:
  int open_direct(int fd);

  std::unique_ptr<ReplacementFile> replacement_;  // the temporary file, when not direct
  std::unique_ptr<DosFile> direct_file_;          // the name itself, when direct
  DosFile* file_ = nullptr;                       // whichever of the two is open
  std::string path_;
  bool direct_ = false;
  bool closed_ = false;  // close() ended the writing; commit() still to come
  int error_ = 0;
};

// The rule for an output written as it is made, which a reader may follow
// while it grows (a show's sixel stream): a descriptor, device, FIFO or
// terminal is opened as OutputFile opens it; a regular file is opened where
// it stands, made anew or emptied, never through a symbolic link at the
// name (ELOOP). Returns 0 with `fd` open for writing (the caller closes
// it), or the errno: EISDIR for a folder, EACCES for a file without write
// permission, else what the host gave.
int open_streamed_output(const std::string& host_path, int& fd);

// "PATH: REASON" (strerror of `error`), what a message about an output
// that failed adds for the user.
std::string describe_output_error(const std::string& path, int error);

}  // namespace lf
