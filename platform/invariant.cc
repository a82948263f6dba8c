/*
 * Reports a failed check on standard error, then aborts.
 */
#include "platform/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace lf {

void invariant_failed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: internal check failed: %s\n", file, line, condition);
  // Done before abort, which need not flush streams.
  std::fflush(stderr);
  std::abort();
}

}  // namespace lf
