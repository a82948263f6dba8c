// DOS file names on the host: drive letters, backslashes, case-insensitive
// matching, the APPEND search for reading, and text-mode reading and writing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace lf {

// Host path for a DOS name "[X:][path\]name[.ext]". The drive X: is the
// directory in LUMAFOIL_DRIVE_X (upper-case letter), else the current
// directory; "\" becomes "/". The path stays inside the drive's folder: a
// rooted name ("\usr\x") starts at that folder, and "." and ".." are taken
// on the name's own components before anything is looked up (so "a\..\x"
// is "x" whatever "a" is on the host). A name whose ".." would climb above
// the drive's folder names no file: the result is empty. Each component that
// does not exist as written is matched against the directory without regard
// to case; components that match nothing are kept as written (so the result
// names a new file). Links inside the folder are followed as the host does.
std::string host_path(std::string_view dos_name);

// The folder a host path lies in: "." for a bare name, "/" at the root.
std::string folder_of(const std::string& path);

// Writes `size` bytes to the open descriptor `fd`, going on after a write
// that a signal interrupted or that took only part. Returns how many bytes
// were taken: `size`, or fewer when the descriptor refused (errno set; 0
// for a write that took nothing).
std::size_t write_to_descriptor(int fd, const void* data, std::size_t size);

// The directories of LUMAFOIL_APPEND (colon-separated), or the installed data
// directories when it is unset.
std::string append_path();

enum class FileMode {
  read_text,  // CR dropped, byte 26 ends the file
  read_binary,
  write_text,  // LF written as CR LF
  write_binary,
};

// Which host file a path or an open file is, and its state: two looks that
// give equal identities saw the same, unchanged file.
struct FileIdentity {
  unsigned long long device = 0, inode = 0;
  long long size = 0, modified_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at a host path (links followed); false when there
// is none. A path looked at within the same tick of the coarse clock, with
// no host_files_changed() since, gets the identity the host gave then.
bool identify_host_file(const std::string& host_path, FileIdentity& identity);

// Files may have changed: the program changed one, or a wait for a key
// ended (the user may have changed one meanwhile). The next look at a host
// file asks the host.
void host_files_changed();

// A number that stays the same while looks at host files are answered as
// they stood (within a tick of the coarse clock, no host_files_changed):
// what was found by looking at files then may be used again.
uint64_t host_files_generation();

// What one look over the bytes of a text file found, from its start to its
// end (or to byte 26, where a text file ends).
struct TextForm {
  bool utf8 = false;  // valid UTF-8 holding a multi-byte character
  bool crlf = true;   // its first line ends in CR LF; also when no line ends
  bool bom = false;   // a UTF-8 file that begins with a byte-order mark
};

// An open DOS file. Reads and writes report failures instead of throwing.
class DosFile {
 public:
  DosFile(std::FILE* f, FileMode mode, std::string host_name)
      : file_(f), mode_(mode), host_name_(std::move(host_name)) {}
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // Reads up to n bytes; returns the count read (0 at the end) or -1 on error.
  long read(void* buf, std::size_t n);
  // Reads one byte; returns it, -1 at the end of the file, -2 on error.
  int get();
  // Writes n bytes; false when the host refused any of them.
  bool write(const void* buf, std::size_t n);
  // Hands what the stream holds to the host; false when that failed.
  bool flush();
  // Seek to a byte offset from the start. The start of a UTF-8 file whose
  // form is known is taken to be behind its byte-order mark, so a text read
  // again from the start does not meet it.
  bool seek(long offset);
  // Flushes and closes; false when the flush or close failed.
  bool close();
  const std::string& host_name() const { return host_name_; }
  // The identity of the open file; false when the host cannot tell.
  bool identify(FileIdentity& identity) const;
  // The form of the whole file's text, looked at once, at the first ask,
  // and kept. The reading position stays where it was, but for a UTF-8
  // file asked at its start: its byte-order mark, when it has one, is passed.
  const TextForm& text_form();

 private:
  std::FILE* file_;
  FileMode mode_;
  std::string host_name_;
  bool at_ctrl_z_ = false;
  bool form_known_ = false;
  TextForm form_;
};

// The host path of the file a read of `dos_name` finds in the APPEND
// directories: its file part in each directory in order, and when
// `subfolder` is given in that subfolder of each directory before the
// directory itself. Empty when none holds it. `in_subfolder`, when given,
// says whether the file found is in the subfolder.
std::string find_in_append(std::string_view dos_name, std::string_view subfolder, bool* in_subfolder = nullptr);

// Opens a DOS name. Reading that finds nothing as named tries the same file
// name in each APPEND directory; writing creates or truncates, replacing a
// file whose name matches without regard to case. Null when it cannot open
// (errno ENOENT for a name that climbs above its drive's folder).
std::unique_ptr<DosFile> dos_open(std::string_view dos_name, FileMode mode);

// The host path dos_open would read `dos_name` from: the file on its drive,
// else the first one of the APPEND folders; empty when there is none.
std::string dos_file_to_read(std::string_view dos_name);

// Forgets everything kept about host files: the recent looks, the folder
// listings and the kept file bytes (file_cache). A run starts with none.
void forget_host_files();

// Opens for reading a host path that find_in_append gave, as it is: the
// APPEND folders are the user's settings, not a DOS name. Null when it
// cannot open.
std::unique_ptr<DosFile> open_found_file(const std::string& host_path, FileMode mode);

// True when a DOS name names an existing file (APPEND not searched).
bool dos_file_exists(std::string_view dos_name);

// True when creating `dos_name` would replace the file `open_file` reads.
bool dos_name_is_open_file(std::string_view dos_name, const DosFile& open_file);

}  // namespace lf
