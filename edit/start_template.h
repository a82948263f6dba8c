// New pages from template files: the template action of the F3 menus and
// the choice of a first template when the presentation cannot be read.
#pragma once
#include <string>

namespace lf {

// Checks a template name (".tem" added when it has none) and puts the file
// drive in front: 0 and the name in `typed_name`, or the checker's failure
// after message 10.
int settle_template_name(const std::string& typed);

// The template action: the template is inserted after the open page.
void insert_template(const std::string& typed);

// 0 (a template name is in typed_name), 1 menu cancelled, 2 nothing usable
// chosen, 3 bad name (already reported).
int choose_start_template();

}  // namespace lf
