// The editor's measurements of the open page, made between keys: the width
// of the cursor line and an estimate of how far down the page the lines
// reach, both abandoned as soon as a key is waiting so that typing is never
// delayed.
#pragma once
#include <climits>
#include <cstdint>

namespace lf {

struct LineRecord;

// What a measurement returns when a key came first.
constexpr int MeasureAbandoned = INT_MIN;

// Values the page measurement leaves for the status row and the menus.
struct PageMeasureValues {
  int line_start_x = 0;  // where the cursor line's text begins
  int line_limit = 0;    // the right margin in force at the cursor line
  int page_limit = 0;    // the bottom limit in force at the cursor line
  int current_hue = 0;   // the foreground hue in force at the cursor line
};
extern PageMeasureValues page_measure_values;

// True when a key is waiting; it stays waiting (in pending_key) for the next
// read.
bool key_is_waiting();

// The position in dots the composition would reach with the open page's
// lines up to `end` (the largest one when `want_largest`, else the last);
// sets page_measure_values. MeasureAbandoned when a key is waiting.
int measure_page(const char* end, bool want_largest);

// The x in dots at which the text of `record` ends when it starts at
// `start_x`, formatted with the record's fonts and tab stops.
// MeasureAbandoned when a key is waiting.
int measure_line(const LineRecord& record, int start_x);

// The height in dots of the line: the tallest of the fonts its characters
// use (font 1 until a \F command changes it); 0 without fonts.
int line_height(const LineRecord& record);

}  // namespace lf
