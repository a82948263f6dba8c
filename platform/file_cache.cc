// The kept files: by the name they were asked for, the host file they
// came from and its first bytes.
#include "platform/file_cache.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files.h"

namespace lf {
namespace {

struct KeptFile {
  std::string host_name;
  FileIdentity identity;
  // The host files' generation in which a DOS name was last found to stand
  // for host_name: in a later one the name is searched for again, as a new
  // file on its drive or earlier on the search path takes its place.
  uint64_t found_in = 0;
  std::vector<unsigned char> bytes;  // the file's first bytes
  bool whole = false;                // bytes end where the file ends
};

// A run reads at most 30 fonts of two files each, a few tens of KB apiece;
// past this much something keeps asking for new names, and everything kept
// is let go rather than growing without end.
constexpr std::size_t MaxKeptBytes = 8u << 20;

std::unordered_map<std::string, KeptFile> kept;
std::size_t kept_bytes = 0;

void forget(std::unordered_map<std::string, KeptFile>::iterator it) {
  kept_bytes -= it->second.bytes.size();
  kept.erase(it);
}

}  // namespace

CachedRead read_file_cached(std::string_view name, void* block, std::size_t size, std::size_t& got, NameForm form) {
  // A DOS name and a host path may be written alike: each form is a key of its own.
  std::string key = (form == NameForm::dos_name ? "d" : "h") + std::string(name);
  auto it = kept.find(key);
  if (it != kept.end()) {
    KeptFile& k = it->second;
    FileIdentity now;
    bool same_file = true;
    if (form == NameForm::dos_name && k.found_in != host_files_generation()) {
      same_file = dos_file_to_read(name) == k.host_name;
      k.found_in = host_files_generation();
    }
    if (same_file && (k.whole || k.bytes.size() >= size) && identify_host_file(k.host_name, now) && now == k.identity) {
      got = std::min(size, k.bytes.size());
      std::memcpy(block, k.bytes.data(), got);
      return CachedRead::done;
    }
    forget(it);
  }

  auto file = form == NameForm::dos_name ? dos_open(name, FileMode::read_binary)
                                         : open_found_file(std::string(name), FileMode::read_binary);
  if (!file) return CachedRead::not_found;
  KeptFile k;
  k.host_name = file->host_name();
  k.found_in = host_files_generation();
  bool identified = file->identify(k.identity);
  k.bytes.resize(size);
  long n = file->read(k.bytes.data(), size);
  if (n < 0) return CachedRead::read_error;
  file->close();
  k.bytes.resize(static_cast<std::size_t>(n));
  k.whole = static_cast<std::size_t>(n) < size;
  got = k.bytes.size();
  std::memcpy(block, k.bytes.data(), got);
  // A file the host cannot describe is read afresh every time.
  if (!identified) return CachedRead::done;
  if (kept_bytes + k.bytes.size() > MaxKeptBytes) forget_cached_files();
  kept_bytes += k.bytes.size();
  kept.emplace(std::move(key), std::move(k));
  return CachedRead::done;
}

void forget_cached_files() {
  kept.clear();
  kept_bytes = 0;
}

}  // namespace lf
