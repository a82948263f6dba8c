#include "print/options.h"

#include <cstdint>
#include <cstring>

namespace lf {

namespace {

using P = PrintOptions;

// A slash ends a word as the NUL does, so "talk/l/p:3" in a single argument is a name and two
// options, and a name cannot hold a slash.
bool word_end(const char* t) { return *t == '\0' || *t == '/'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Copies the word at `t` (up to a slash or the end) into `dest`, keeping the
// first 39 characters; returns the position behind the word.
const char* take_word(const char* t, char* dest) {
  const char* start = t;
  while (!word_end(t)) ++t;
  std::size_t n = static_cast<std::size_t>(t - start);
  // The cut leaves room for the NUL: `dest` must have MaxFileNameText + 1 bytes. The returned
  // position is still behind the whole word, so the cut tail is not read as another word.
  if (n > MaxFileNameText) n = MaxFileNameText;
  std::memcpy(dest, start, n);
  dest[n] = '\0';
  return t;
}

// A decimal number with an optional sign. Returns the count of characters
// read (the sign included): 0 when there was none. A number too large for
// an option's 16 bits is kept beyond that range (at most ten times past
// it), never wrapped into it.
int read_number(const char*& t, int32_t& value) {
  const char* start = t;
  bool negative = false;
  if (*t == '+' || *t == '-') negative = *t++ == '-';
  int32_t v = 0;
  for (; *t >= '0' && *t <= '9'; ++t)
    if (v <= INT16_MAX) v = v * 10 + (*t - '0');
  value = negative ? -v : v;
  return static_cast<int>(t - start);
}

bool fits_option(int32_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

// Compares one entry's pattern with the option word; on a match `t` is left
// behind the word and the numbers read are in `numbers`.
bool matches(const char* pattern, const char*& t, int32_t numbers[2], int& count) {
  const char* p = pattern + 1;
  count = 0;
  numbers[0] = numbers[1] = 0;
  for (;;) {
    if (word_end(t)) return *p == '\0';
    if (*p == '\0') return false;
    if (*p == '*') {
      char word[MaxFileNameText + 1];
      t = take_word(t, word);
      if (print_options.print_image_name[0] == '\0') std::strcpy(print_options.print_image_name, word);
      ++p;
    } else if (*p == '#') {
      int32_t v;
      if (read_number(t, v) == 0 || count == 2) return false;
      numbers[count++] = v;
      ++p;
    } else {
      if (lower(*p) != lower(*t)) return false;
      ++p;
      ++t;
    }
  }
}

}  // namespace

const OptionEntry OptionTable[32] = {
    {"/l", &P::list, nullptr, nullptr},
    {"/list", &P::list, nullptr, nullptr},
    {"/p:", &P::page, nullptr, nullptr},
    {"/page:", &P::page, nullptr, nullptr},
    {"/p:#", &P::page, &P::first_page, &P::last_page},
    {"/page:#", &P::page, &P::first_page, &P::last_page},
    {"/p:#:#", &P::page, &P::first_page, &P::last_page},
    {"/page:#:#", &P::page, &P::first_page, &P::last_page},
    {"/o:*", &P::output, nullptr, nullptr},
    {"/o", &P::output, nullptr, nullptr},
    {"/output:*", &P::output, nullptr, nullptr},
    {"/output", &P::output, nullptr, nullptr},
    {"/s:", &P::serial, nullptr, nullptr},
    {"/serial:", &P::serial, nullptr, nullptr},
    {"/s:#", &P::serial, &P::serial_number, nullptr},
    {"/serial:#", &P::serial, &P::serial_number, nullptr},
    {"/c:", &P::copies_flag, nullptr, nullptr},
    {"/copies:", &P::copies_flag, nullptr, nullptr},
    {"/c:#", &P::copies_flag, &P::copies, nullptr},
    {"/copies:#", &P::copies_flag, &P::copies, nullptr},
    {"/si", &P::single, nullptr, nullptr},
    {"/single", &P::single, nullptr, nullptr},
    {"/d1", &P::d1, nullptr, nullptr},
    {"/d2", &P::d2, nullptr, nullptr},
    {"/sc", &P::screen, nullptr, nullptr},
    {"/screen", &P::screen, nullptr, nullptr},
    {"/pr", &P::preview, nullptr, nullptr},
    {"/preview", &P::preview, nullptr, nullptr},
    {"/lo", &P::lock, nullptr, nullptr},
    {"/lock", &P::lock, nullptr, nullptr},
    {"/builds", &P::builds, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

const char* match_option(const char* text) {
  for (const OptionEntry* e = OptionTable; e->pattern; ++e) {
    const char* t = text + 1;
    int32_t numbers[2];
    int count;
    if (!matches(e->pattern, t, numbers, count)) continue;
    // A number the option cannot hold: a page past the last one a range can
    // name is an invalid range (the run refuses it as it refuses page 0);
    // copies or a serial number that large match no pattern.
    bool fits = (count < 1 || fits_option(numbers[0])) && (count < 2 || fits_option(numbers[1]));
    bool page_numbers = e->first_number == &P::first_page;
    if (!fits && !page_numbers) continue;
    if (print_options.*(e->flag)) {
      print_options.parse_error = 2;
      return t;
    }
    print_options.*(e->flag) = 1;
    if (!fits) {
      print_options.page_beyond_range = 1;
      return t;
    }
    if (e->first_number && count >= 1) print_options.*(e->first_number) = static_cast<int16_t>(numbers[0]);
    if (e->second_number && count >= 2) print_options.*(e->second_number) = static_cast<int16_t>(numbers[1]);
    return t;
  }
  print_options.parse_error = 1;
  const char* t = text + 1;
  while (!word_end(t)) ++t;
  return t;
}

void parse_command_line(int argc, const char* const* argv) {
  print_options.parse_error = 0;
  print_options.presentation_name[0] = '\0';
  print_options.print_image_name[0] = '\0';
  for (int i = 1; i < argc; ++i) {
    const char* t = argv[i];
    while (*t) {
      if (*t == '/') {
        t = match_option(t);
        if (print_options.parse_error) return;
        continue;
      }
      char word[MaxFileNameText + 1];
      t = take_word(t, word);
      if (print_options.presentation_name[0] == '\0') std::strcpy(print_options.presentation_name, word);
    }
  }
}

}  // namespace lf
