// DOS names on the host file system. DOS is case-insensitive, Linux is not:
// an existing file is found whatever the case of its name, and a new file
// replaces an existing one that differs only in case.
#include "platform/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/clock.h"
#include "platform/file_cache.h"
#include "platform/text_encoding.h"

#ifndef LUMAFOIL_DATA_DIR
#define LUMAFOIL_DATA_DIR "/usr/local/share/lumafoil"
#endif

namespace lf {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool is_regular(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string folded(std::string_view name) {
  std::string f(name);
  for (char& c : f)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return f;
}

long long now_ns() {
  timespec t;
  ::clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The names of one folder by their case-folded form (the first in the
// folder's order where several fold alike). A listing is used again while
// the folder's identity is unchanged: adding, removing or renaming a name
// moves its modification time. A listing read within a moment of the
// folder's last change may have missed a name added in the same tick of the
// file system's clock, which would leave that time as it was, so it is read
// again at the next lookup. A file this program creates goes into the
// listing at once. A listing that is settled and current also answers
// whether a name is there at all, without a look at the name itself.
struct FolderNames {
  FileIdentity identity;
  bool settled = false;
  std::unordered_map<std::string, std::string> by_folded;
  std::unordered_set<std::string> names;  // as they are written
};

// Far longer than a tick of the clock that stamps changes (at most 10 ms).
constexpr long long SettleNs = 100000000LL;
constexpr std::size_t MaxFoldersKept = 256;  // a bound for a long editor session

std::unordered_map<std::string, FolderNames> folder_names;

// The listing of `base`, read afresh when the folder changed; null when the
// folder cannot be read.
const FolderNames* names_of(const std::string& base) {
  FileIdentity id;
  if (!identify_host_file(base, id)) return nullptr;
  auto it = folder_names.find(base);
  if (it != folder_names.end() && it->second.settled && it->second.identity == id) return &it->second;
  DIR* d = ::opendir(base.c_str());
  if (!d) return nullptr;
  if (folder_names.size() >= MaxFoldersKept) folder_names.clear();
  FolderNames& names = folder_names[base];
  names.by_folded.clear();
  names.names.clear();
  names.identity = id;
  names.settled = now_ns() - id.modified_ns > SettleNs;
  while (dirent* e = ::readdir(d)) {
    names.by_folded.emplace(folded(e->d_name), e->d_name);
    names.names.emplace(e->d_name);
  }
  ::closedir(d);
  return &names;
}

// The kept listing of `base` when it is settled and the folder is unchanged;
// null otherwise (and without a look at the folder when none is kept).
const FolderNames* current_names_of(const std::string& base) {
  auto it = folder_names.find(base);
  if (it == folder_names.end() || !it->second.settled) return nullptr;
  FileIdentity id;
  if (!identify_host_file(base, id) || !(it->second.identity == id)) return nullptr;
  return &it->second;
}

// A file just created at `path`. When its folder's kept listing was current
// just before (`listing_was_current`), the listing takes the name and the
// folder's new identity, so the creation does not cost a new listing;
// otherwise the listing is let go (it may be of another folder that had the
// name, such as an earlier current directory).
void note_created(const std::string& path, bool listing_was_current) {
  std::string base = folder_of(path);
  auto it = folder_names.find(base);
  if (it == folder_names.end()) return;
  FileIdentity id;
  if (!listing_was_current || !it->second.settled || !identify_host_file(base, id)) {
    folder_names.erase(it);
    return;
  }
  it->second.identity = id;
  std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  it->second.by_folded.emplace(folded(name), name);
  it->second.names.emplace(name);
}

// The entry of `dir` whose name equals `name` without regard to case, or
// `name` itself when there is an exact match or none at all. `absent` is set
// when a current listing of `dir` shows that nothing there has the name.
std::string match_component(const std::string& dir, const std::string& name, bool* absent = nullptr) {
  std::string base = dir.empty() ? "." : dir;
  if (name.empty() || name == "." || name == "..") return name;
  if (const FolderNames* kept = current_names_of(base)) {
    if (kept->names.count(name)) return name;
    auto it = kept->by_folded.find(folded(name));
    if (it != kept->by_folded.end()) return it->second;
    if (absent) *absent = true;
    return name;
  }
  if (exists(base + "/" + name)) return name;
  const FolderNames* names = names_of(base);
  if (!names) return name;
  auto it = names->by_folded.find(folded(name));
  return it == names->by_folded.end() ? name : it->second;
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The file part of a DOS name: behind its last backslash or colon.
std::string_view file_part(std::string_view dos_name) {
  std::size_t cut = dos_name.find_last_of("\\:/");
  return cut == std::string_view::npos ? dos_name : dos_name.substr(cut + 1);
}

// The components of a DOS name's path below its drive's folder, with "."
// dropped and ".." taking back the component before it. Both "\" and "/"
// separate components; a leading one (a rooted name) starts at the drive's
// folder, as does a name without one, since the folder is the drive's
// current directory. False when ".." would climb above the drive's folder:
// DOS has no such file.
bool drive_components(std::string_view path, std::vector<std::string_view>& components) {
  components.clear();
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t cut = path.find_first_of("\\/", start);
    std::string_view comp = path.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
    if (comp == "..") {
      if (components.empty()) return false;
      components.pop_back();
    } else if (!comp.empty() && comp != ".") {
      components.push_back(comp);
    }
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  return true;
}

// True when a DOS name begins with a drive letter and its colon.
bool has_drive(std::string_view dos_name) {
  return dos_name.size() >= 2 && dos_name[1] == ':' && std::isalpha(static_cast<unsigned char>(dos_name[0]));
}

// True when a DOS name's ".." would climb above its drive's folder.
bool leaves_drive(std::string_view dos_name) {
  if (has_drive(dos_name)) dos_name.remove_prefix(2);
  std::vector<std::string_view> components;
  return !drive_components(dos_name, components);
}

// host_path; `absent` is set when a folder's current listing shows that the
// file (or a folder on its way) is not there, or when the name climbs above
// its drive's folder (the result is then empty).
std::string resolve_host_path(std::string_view dos_name, bool* absent) {
  std::string root;  // the drive's folder; empty for the current directory
  if (has_drive(dos_name)) {
    char var[] = "LUMAFOIL_DRIVE_X";
    var[sizeof var - 2] = static_cast<char>(std::toupper(static_cast<unsigned char>(dos_name[0])));
    if (const char* dir = std::getenv(var); dir && *dir) root = dir;
    dos_name.remove_prefix(2);
  }
  std::vector<std::string_view> components;
  if (!drive_components(dos_name, components)) {
    if (absent) *absent = true;
    return {};
  }
  std::string path = root;
  for (std::string_view comp : components) path = join(path, match_component(path, std::string(comp), absent));
  return path.empty() ? "." : path;
}

}  // namespace

std::string folder_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::size_t write_to_descriptor(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  std::size_t sent = 0;
  while (sent < size) {
    ssize_t n = ::write(fd, bytes + sent, size - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = 0;
      break;
    }
    sent += static_cast<std::size_t>(n);
  }
  return sent;
}

std::string host_path(std::string_view dos_name) { return resolve_host_path(dos_name, nullptr); }

namespace {
// A data folder and the folders of its fonts, templates and help.
std::string data_folders(const std::string& d) { return d + ":" + d + "/fonts:" + d + "/templates:" + d + "/help"; }

// share/lumafoil beside the running program's bin/ folder: an installation
// moved to another prefix (cmake --install --prefix) still finds its data.
// Looked for once a run: the program does not move.
std::string find_data_dir_beside_program() {
  char exe[4096];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  std::string path(exe, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  std::string dir = path.substr(0, slash) + "/../share/lumafoil";
  struct stat st;
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? dir : std::string();
}

const std::string& data_dir_beside_program() {
  static const std::string dir = find_data_dir_beside_program();
  return dir;
}
}  // namespace

std::string append_path() {
  if (const char* p = std::getenv("LUMAFOIL_APPEND")) return p;
  std::string folders = data_folders(LUMAFOIL_DATA_DIR);
  std::string beside = data_dir_beside_program();
  if (!beside.empty()) folders = data_folders(beside) + ":" + folders;
  return folders;
}

namespace {
FileIdentity identity_of(const struct stat& st) {
  FileIdentity id;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.modified_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return id;
}
}  // namespace

namespace {
// What the host said of paths since the coarse clock last moved on. A run
// asks after the same font files and folders for every page, hundreds of
// times a second; within one tick of the clock (a few milliseconds) the
// answer is taken as it stands. The program's own changes and the end of
// every wait for a key, when the user may have changed something, let go
// of them.
std::unordered_map<std::string, FileIdentity> recent_looks;
long long recent_looks_tick = -1;
uint64_t looks_generation = 1;
constexpr std::size_t MaxRecentLooks = 256;
// lffont builds a set's fonts side by side, and every font file it puts in
// place says that files changed: the looks are kept under this lock.
std::mutex looks_lock;

// Lets go of the recent looks when the clock has moved on; true when they
// are still current.
bool recent_looks_current() {
  const long long tick = coarse_now_ns();
  if (tick == recent_looks_tick) return true;
  recent_looks.clear();
  recent_looks_tick = tick;
  ++looks_generation;
  return false;
}
}  // namespace

void host_files_changed() {
  std::lock_guard<std::mutex> hold(looks_lock);
  recent_looks.clear();
  recent_looks_tick = -1;
  ++looks_generation;
}

void forget_host_files() {
  host_files_changed();
  folder_names.clear();
  forget_cached_files();
}

uint64_t host_files_generation() {
  std::lock_guard<std::mutex> hold(looks_lock);
  (void)recent_looks_current();
  return looks_generation;
}

bool identify_host_file(const std::string& host_path, FileIdentity& identity) {
  {
    std::lock_guard<std::mutex> hold(looks_lock);
    if (recent_looks_current()) {
      if (auto it = recent_looks.find(host_path); it != recent_looks.end()) {
        identity = it->second;
        return true;
      }
    }
  }
  struct stat st;
  if (::stat(host_path.c_str(), &st) != 0) return false;
  identity = identity_of(st);
  std::lock_guard<std::mutex> hold(looks_lock);
  if (recent_looks.size() < MaxRecentLooks) recent_looks.emplace(host_path, identity);
  return true;
}

bool DosFile::identify(FileIdentity& identity) const {
  struct stat st;
  if (!file_ || ::fstat(::fileno(file_), &st) != 0) return false;
  identity = identity_of(st);
  return true;
}

DosFile::~DosFile() {
  if (file_) std::fclose(file_);
}

long DosFile::read(void* buf, std::size_t n) {
  if (!file_) return -1;
  auto* out = static_cast<unsigned char*>(buf);
  if (mode_ != FileMode::read_text) {
    std::size_t got = std::fread(out, 1, n, file_);
    if (got < n && std::ferror(file_)) return -1;
    return static_cast<long>(got);
  }
  std::size_t got = 0;
  while (got < n) {
    int c = get();
    if (c == -2) return -1;
    if (c < 0) break;
    out[got++] = static_cast<unsigned char>(c);
  }
  return static_cast<long>(got);
}

int DosFile::get() {
  if (!file_ || at_ctrl_z_) return -1;
  for (;;) {
    int c = getc_unlocked(file_);  // one thread reads it; the locking getc costs a call a byte
    if (c == EOF) return std::ferror(file_) ? -2 : -1;
    if (mode_ == FileMode::read_text) {
      if (c == '\r') continue;
      if (c == 26) {
        at_ctrl_z_ = true;
        return -1;
      }
    }
    return c;
  }
}

bool DosFile::write(const void* buf, std::size_t n) {
  if (!file_) return false;
  const auto* in = static_cast<const unsigned char*>(buf);
  if (mode_ != FileMode::write_text) return std::fwrite(in, 1, n, file_) == n;
  for (std::size_t i = 0; i < n; ++i) {
    if (in[i] == '\n' && std::fputc('\r', file_) == EOF) return false;
    if (std::fputc(in[i], file_) == EOF) return false;
  }
  return true;
}

const TextForm& DosFile::text_form() {
  if (form_known_ || !file_) return form_;
  form_known_ = true;
  long at = std::ftell(file_);
  if (at < 0 || std::fseek(file_, 0, SEEK_SET) != 0) return form_;
  Utf8Check check;
  bool line_end_seen = false;
  int previous = -1;
  unsigned char mark[3] = {};  // the first bytes, for a byte-order mark
  std::size_t got = 0;
  for (int c; (c = getc_unlocked(file_)) != EOF && c != 26; previous = c) {
    if (got < 3) mark[got++] = static_cast<unsigned char>(c);
    check.add(static_cast<uint8_t>(c));
    if (c == '\n' && !line_end_seen) {
      line_end_seen = true;
      form_.crlf = previous == '\r';
    }
  }
  form_.utf8 = check.is_utf8();
  std::clearerr(file_);
  if (form_.utf8) {
    form_.bom = got == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF;
    // The byte-order mark says nothing a UTF-8 reader needs.
    if (at == 0 && form_.bom) at = 3;
  }
  std::fseek(file_, at, SEEK_SET);
  return form_;
}

bool DosFile::flush() { return file_ && std::fflush(file_) == 0 && !std::ferror(file_); }

bool DosFile::seek(long offset) {
  at_ctrl_z_ = false;
  if (offset == 0 && form_known_ && form_.bom) offset = 3;
  return file_ && std::fseek(file_, offset, SEEK_SET) == 0;
}

bool DosFile::close() {
  if (!file_) return false;
  bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  return ok;
}

std::string find_in_append(std::string_view dos_name, std::string_view subfolder, bool* in_subfolder) {
  if (in_subfolder) *in_subfolder = false;
  if (leaves_drive(dos_name)) return {};  // no such file, here or anywhere
  std::string name(file_part(dos_name));
  std::string dirs = append_path();
  std::size_t start = 0;
  while (!name.empty() && start <= dirs.size()) {
    std::size_t colon = dirs.find(':', start);
    std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!dir.empty()) {
      if (!subfolder.empty()) {
        std::string sub = join(dir, match_component(dir, std::string(subfolder)));
        std::string candidate = join(sub, match_component(sub, name));
        if (is_regular(candidate)) {
          if (in_subfolder) *in_subfolder = true;
          return candidate;
        }
      }
      std::string candidate = join(dir, match_component(dir, name));
      if (is_regular(candidate)) return candidate;
    }
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return {};
}

std::string dos_file_to_read(std::string_view dos_name) {
  bool absent = false;
  std::string path = resolve_host_path(dos_name, &absent);
  // Above the drive's folder (an empty path): no such file, and no other
  // file is looked for under a name that is wrong in itself.
  if (path.empty() || (!absent && is_regular(path))) return path;
  return find_in_append(dos_name, {});
}

std::unique_ptr<DosFile> dos_open(std::string_view dos_name, FileMode mode) {
  bool reading = mode == FileMode::read_text || mode == FileMode::read_binary;
  if (reading) {
    std::string path = dos_file_to_read(dos_name);
    if (path.empty()) {
      errno = ENOENT;
      return nullptr;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    return std::make_unique<DosFile>(f, mode, path);
  }
  std::string path = resolve_host_path(dos_name, nullptr);
  if (path.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  bool listing_current = current_names_of(folder_of(path)) != nullptr;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  host_files_changed();
  if (!f) return nullptr;
  note_created(path, listing_current);
  return std::make_unique<DosFile>(f, mode, path);
}

std::unique_ptr<DosFile> open_found_file(const std::string& host_path, FileMode mode) {
  if (mode != FileMode::read_text && mode != FileMode::read_binary) return nullptr;
  std::FILE* f = std::fopen(host_path.c_str(), "rb");
  if (!f) return nullptr;
  return std::make_unique<DosFile>(f, mode, host_path);
}

bool dos_file_exists(std::string_view dos_name) {
  bool absent = false;
  std::string path = resolve_host_path(dos_name, &absent);
  return !absent && is_regular(path);
}

bool dos_name_is_open_file(std::string_view dos_name, const DosFile& open_file) {
  struct stat a, b;
  if (::stat(host_path(dos_name).c_str(), &a) != 0 || ::stat(open_file.host_name().c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace lf
