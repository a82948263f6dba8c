// Who drives the composition library: lfprint prints (2), the editor composes
// a preview (1) or only measures text (0). Set once by the program; the
// editor switches it around its previews and measurements with the guard.
#pragma once

namespace lf {

enum CompositionMode : int {
  CompositionMeasure = 0,  // editor measuring: no character records are written
  CompositionPreview = 1,  // editor preview: stops return to the editor
  CompositionPrint = 2,    // lfprint
};

extern int composition_mode;

// Switches the composition mode for the guard's life: the given mode from
// here to the end of the scope, then the one before on every way out,
// a stop thrown from inside the library too.
class CompositionModeGuard {
 public:
  explicit CompositionModeGuard(int mode) : saved_(composition_mode) { composition_mode = mode; }
  ~CompositionModeGuard() { composition_mode = saved_; }
  CompositionModeGuard(const CompositionModeGuard&) = delete;
  CompositionModeGuard& operator=(const CompositionModeGuard&) = delete;

 private:
  int saved_;
};

}  // namespace lf
