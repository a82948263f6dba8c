#include "compose/fatal_error.h"

namespace lf {

void fatal_error(int message, const std::string& name) { throw FatalStop{message, name}; }

}  // namespace lf
