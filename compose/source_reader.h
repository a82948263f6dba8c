// The presentation source reader: hands the composer one line at a time from
// the presentation or the one file it includes, keeping one line pending so
// that the composer can look at a line (a ".pa" that starts the next page)
// without consuming it, and counting the lines of the main file.
#pragma once

#include "compose/run_state.h"
#include "platform/files.h"

namespace lf {

constexpr int LineBufferSize = 256;    // 255 characters and the NUL
constexpr int IncludeProbeSize = 200;  // heap a file buffer needs

// The pending line, zero-terminated, without its line feed.
extern char line_buffer[LineBufferSize];
// A copy of each line as it was read, quoted by the diagnostics.
extern char message_copy[LineBufferSize];

// Results of read_line.
constexpr int LineRead = 1, LineEnd = 0, LineTooLong = -1;

// The characters of a line read from UTF-8 text that have no code: each
// printed as '?'. The first few different ones are kept, in their order.
struct UncodedChars {
  static constexpr int Kept = 8;
  char32_t characters[Kept] = {};
  int count = 0;
};

// Reads characters up to a line feed into `buffer` (text mode: the file
// drops carriage returns and ends at byte 26). A UTF-8 file (DosFile's
// text_form) is read a character at a time in code-page spelling: a
// character without one is a '?' noted in `uncoded` (when given), and so
// is a sequence cut short. The length of a line is counted in that
// spelling. LineRead when a line was read (a last line without a line feed
// counts), LineEnd at the end of the file when nothing was read (read
// errors count as the end), LineTooLong when the line did not fit: the
// buffer holds its first size - 1 characters and the rest, up to a
// character whose low seven bits are a line feed, is skipped.
int read_line(char* buffer, int size, DosFile& file, UncodedChars* uncoded = nullptr);

// The editor's line source: copies the next line of `source` (up to its LF,
// which is consumed, or to its end) into `buffer`, keeping at most size - 1
// characters and skipping the rest. Returns LineRead, or LineEnd when the
// source is used up.
int editor_source_line(char* buffer, int size, TextSource& source);

// Makes sure a line is pending, unless one is or the input has ended. At the
// end of an included file reading goes on in the presentation. A too-long
// line is cut to 255 characters with diagnostic 207; a character of a UTF-8
// file that has no code gives diagnostic 214.
void read_source_line();

// Reads and drops the lines of one page, interpreting only ".sc" lines and
// following ".in" lines into their files as composing does; stops with the
// next ".pa" line pending, or at the end of the input.
void skip_page();

// 1 when a line is pending and begins with ".pa" (either case), else 0.
int is_page_line();
// 1 when a line is pending and begins with ".sc" (either case), else 0.
int is_screen_line();

// The ".in" action: opens `name` (".pre" added when it has no extension, the
// configured file drive in front when it has none) as the current input.
// Stops with 119 inside an included file, 120 for a bad name, 132 when no
// heap is left for its buffer, 121 when it cannot be opened. Nothing happens
// in list mode, while inclusion is disabled or for an empty name.
void open_include_file(const char* name);

// Closes an open include file and reads on in the presentation.
void close_include_file();

}  // namespace lf
