// The line lfprint adds on standard error after the stops where a new user
// gets stuck: what to do next. The stop message itself stays as it is on
// standard output.
#pragma once
#include <string>

#include "compose/fatal_error.h"

namespace lf {

// The hint for `stop`, or empty when it needs none.
std::string stop_hint(const FatalStop& stop);

}  // namespace lf
