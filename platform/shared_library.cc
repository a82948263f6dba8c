// Run-time loading through the dynamic loader (dlopen and dlsym).
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace lf {

void* open_shared_library(const char* soname) { return ::dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

void* shared_library_function(void* library, const char* name) { return ::dlsym(library, name); }

void close_shared_library(void* library) { ::dlclose(library); }

}  // namespace lf
