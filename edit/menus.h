// The menu tables of both modes. Section mode: top bar qtop; custom mode
// (the "Custom Editor"): top bar etop. Each menu is an array of items ended
// by an item whose text is null.
#pragma once
#include "edit/menu_engine.h"

namespace lf {

// Section mode.
extern const MenuItem qtop[], qf3[], qtem[], qappf[], qexit[], qsave[];
// Custom mode.
extern const MenuItem etop[], ef3[], etem[], eappf[], egetf[], einval[], eexit[], esave[];

// The save dialog's copy of file_name, shown in qsave and esave (30
// characters at most; blank when there is no name).
extern char current_file_name_text[31];
// The " Current file name: " label, blanked when there is no file name.
extern char current_file_label[21];

}  // namespace lf
