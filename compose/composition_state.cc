#include "compose/composition_state.h"

namespace lf {

CompositionState composition_state;

}  // namespace lf
