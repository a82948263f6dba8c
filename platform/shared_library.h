// Libraries opened while the program runs instead of when it starts: the
// window's and the sixel images' libraries, with the dozens of libraries
// they bring, are mapped only by a run that opens a window or a sixel
// screen, so printing and editing start without them.
#pragma once

namespace lf {

// Opens the library by its versioned name (libSDL2-2.0.so.0), searched as
// the dynamic loader searches; null when it is not there or cannot be
// loaded. A library opened stays open for the rest of the process.
void* open_shared_library(const char* soname);

// The address of the function `name` in an opened library; null when the
// library has none.
void* shared_library_function(void* library, const char* name);

// Closes a library that will not be used after all (one missing a function).
void close_shared_library(void* library);

// Sets `function` to the library's function `name`, typed as the library's
// header declares it; false when the library has none.
template <class Function>
bool resolve_function(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(shared_library_function(library, name));
  return function != nullptr;
}

// A library's function table, loaded once a process: the first call opens
// `soname` and has `resolve(library, table)` fill the table (false when a
// function is missing, and the library is closed again). The table when
// every function was found, else null; later calls give the same answer.
template <class Table, class Resolve>
const Table* load_function_table(const char* soname, Resolve resolve) {
  static Table table;
  static const Table* const loaded = [&]() -> const Table* {
    void* library = open_shared_library(soname);
    if (!library) return nullptr;
    if (resolve(library, table)) return &table;
    close_shared_library(library);
    return nullptr;
  }();
  return loaded;
}

}  // namespace lf
