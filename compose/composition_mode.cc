/*
 * Defines the one mode variable, which starts out as printing.
 */
#include "compose/composition_mode.h"

namespace lf {

int composition_mode = CompositionPrint;

}  // namespace lf
