// The page loop: reads the source lines of one page, applies each one, and at
// the page's end reports (verify mode) or hands the page on to be rendered.
// In list mode it only prints the page's lines as plain text.
#pragma once

namespace lf {

// Composes one page from the pending line on; returns when the page's lines
// are used up (at the next ".pa" line in lfprint, or at the end of input).
void compose_page();

// Interprets one source line and carries out what its command does to the
// page; an illegal command gets diagnostic 202.
void apply_dot_command(const char* line);

// Sends a line in list form to the output channel: bytes 128..255 as a
// backslash and three decimal digits, then carriage return and line feed.
// A printer that takes the listing whole gets the line as it is instead.
void list_line(const char* line);
// The form feed that ends each copy of a listing.
void end_listed_copy();

}  // namespace lf
