// Whole-page and whole-section operations of the menus: delete the current
// page, and in section mode copy or delete the section of the cursor line.
#pragma once

namespace lf {

// After "Delete current page? (y/n) " answered y: the page of the cursor
// goes; an emptied text keeps one empty line.
void delete_page();
// Duplicates the cursor line's section right after itself (section mode).
void copy_section();
// Removes the cursor line's section; refused with message 40 when the page
// has fewer than two sections (section mode).
void delete_section();

}  // namespace lf
