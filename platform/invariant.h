// LF_DCHECK(condition): a check of what the program's own code must already
// have made right (a record's state, an index into a table, a buffer that
// belongs to the run), never of what comes from a file or a user: those are
// checked and answered with a numbered message. With LUMAFOIL_DCHECK set
// (the dev and asan presets) a failed check prints where and what, and
// aborts, so that a broken invariant stops at its cause instead of being
// clamped into a wrong picture; otherwise (Release) it costs nothing and the
// condition is not evaluated.
#pragma once

namespace lf {

[[noreturn]] void invariant_failed(const char* condition, const char* file, int line);

}  // namespace lf

#if defined(LUMAFOIL_DCHECK) && LUMAFOIL_DCHECK
#define LF_DCHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::lf::invariant_failed(#condition, __FILE__, __LINE__))
#else
#define LF_DCHECK(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
