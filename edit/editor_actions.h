// What a finished menu selection beginning with "!" does.
#pragma once
#include <string>

namespace lf {

// `selection` is the whole menu_selection; its second character names the
// action, the rest is the typed name where the action needs one.
void do_editor_action(const std::string& selection);

}  // namespace lf
