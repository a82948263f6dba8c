// Files a run reads whole again and again, kept in host memory between reads:
// the fonts, whose data every page loads and releases again. The kept bytes
// live outside the heap budget; the reader still takes its block from the
// budget and gets the bytes copied into it, exactly as if it had read the file.
#pragma once
#include <cstddef>
#include <string_view>

namespace lf {

enum class CachedRead {
  done,        // `got` bytes were copied
  not_found,   // no such file to read (looked up again at every call)
  read_error,  // the host could not read it (never kept)
};

// How a name given to read_file_cached is opened.
enum class NameForm {
  dos_name,    // mapped to its drive and searched for as dos_open does
  found_path,  // a host path find_in_append gave, opened as it is
};

// Copies the first `size` bytes of the file `name`, found as dos_open finds
// a DOS name to read, or at the host path a search found (`form`), into
// `block`; `got` is how many there were
// (fewer than `size` when the file is shorter). Bytes kept from an earlier
// call under the same name are used while the name still stands for the
// host file they came from (a DOS name is searched for again once the host
// files' generation moved on, so a new file earlier on the search path is
// read) and that file has the same size and modification time; otherwise
// the file is read again. Each name is its own key: a font looked up under
// another path is kept apart.
CachedRead read_file_cached(std::string_view name, void* block, std::size_t size, std::size_t& got,
                            NameForm form = NameForm::dos_name);

// Forgets every kept file (forget_host_files, at the start of a run).
void forget_cached_files();

}  // namespace lf
