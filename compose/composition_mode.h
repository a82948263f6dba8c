// Who drives the composition library: lfprint prints (2), the editor composes
// a preview (1) or only measures text (0). Set once by the program (the
// editor switches it around its previews).
#pragma once

namespace lf {

enum CompositionMode : int {
  CompositionMeasure = 0,  // editor measuring: no character records are written
  CompositionPreview = 1,  // editor preview: stops return to the editor
  CompositionPrint = 2,    // lfprint
};

extern int composition_mode;

}  // namespace lf
