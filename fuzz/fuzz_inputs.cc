#include "fuzz/fuzz_inputs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "compose/configuration.h"
#include "compose/fatal_error.h"
#include "compose/font_format.h"
#include "compose/format_state.h"
#include "compose/printer_table.h"
#include "edit/editor_state.h"
#include "edit/help_index.h"
#include "edit/help_viewer.h"
#include "edit/menus.h"
#include "fuzz/fuzz_run.h"
#include "tests/support/memory_screen.h"
#include "tests/support/scripted_keys.h"
#include "tools/lfpif/print_image.h"

namespace lf::fuzz {

namespace {

// What one input may make is bounded so that a run covers many inputs: the
// ways that draw pages stop after the second (pages are what cost: each is
// composed, drawn band by band and printed; two still go from one page to
// the next), one copy is printed, and waits cost nothing (the keys have run
// out and the clock stands still). Listing draws nothing and reads the
// presentation to its end.
const std::vector<std::vector<std::string>> Ways = {
    {"talk", "/p:1:2"},
    {"talk", "/d1", "/p:1:2"},
    {"talk", "/list"},
    {"talk", "/screen", "/p:1:2"},
    {"talk", "/screen/preview", "/p:1:2"},
    {"talk", "/o:talk.pif", "/p:2:3"},
};

int pick_model(uint8_t byte) {
  const auto& models = printer_models();
  return models[byte % models.size()];
}

// Every row and run of one glyph. A glyph has fewer runs than the data has
// bytes, so more steps than that mean the reader is going round in circles.
long walk_glyph(const std::vector<uint8_t>& glyphs, std::size_t offset) {
  GlyphReader reader(glyphs.data(), glyphs.size(), offset);
  long dots = 0, steps = 0;
  const long limit = static_cast<long>(glyphs.size()) + 2;
  while (reader.next_row()) {
    if (++steps > limit) __builtin_trap();
    GlyphRun run;
    while (reader.next_run(run)) {
      if (++steps > limit) __builtin_trap();
      dots += run.ink ? run.length : 0;
    }
  }
  return dots;
}

// Every printable character in the font "fz", set flush left, centred and
// spread, with kerning pairs, underlining and shading.
std::string font_presentation() {
  std::string text = ".fo fz\r\n.left\r\n";
  for (int c = 32; c < 127; ++c) {
    if (c != '\\') text += static_cast<char>(c);
    if (c % 24 == 7) text += "\r\n";
  }
  text += "\r\n.center\r\nAVAWAY To Ta\r\n.elastic\r\nKern AV Te\r\n\\uUnder\\u \\s1shade\\s3\r\n";
  return text;
}

}  // namespace

void presentation_input(const uint8_t* data, std::size_t size) {
  if (size < 2) return;
  write_file("lfconf.dat", ".qq " + std::to_string(pick_model(data[0])) + "\r\n.qg c\r\n");
  write_file("talk.pre", data + 2, size - 2);
  run_lfprint(Ways[data[1] % Ways.size()]);
}

void configuration_input(const uint8_t* data, std::size_t size) {
  // The reader gets the bytes alone, with nothing after them to lean on.
  std::vector<char> text(data, data + size);
  format_state = FormatState{};
  try {
    read_configuration_text(text.data(), static_cast<int>(text.size()));
  } catch (const FatalStop&) {
  }
}

void font_input(const uint8_t* data, std::size_t size) {
  std::size_t split = std::min<std::size_t>(size, FontIndexSize);
  std::vector<uint8_t> index(data, data + split);
  index.resize(FontIndexSize, 0);
  std::vector<uint8_t> glyphs(data + split, data + size);

  long sum = glyph_file_size(index.data());
  for (int code = -1; code <= FontCodeCount; ++code) {
    GlyphRecord r = glyph_record(index.data(), glyph_number(index.data(), code));
    sum += r.advance + walk_glyph(glyphs, r.data_offset);
  }
  for (int glyph = -1; glyph <= MaxGlyphRecords; ++glyph) sum += glyph_record(index.data(), glyph).left_class;
  for (int left = -1; left <= KerningClassCount; ++left)
    for (int right = -1; right <= KerningClassCount; ++right) sum += kerning_value(index.data(), left, right);
  if (sum == -123456789) write_file("sum", "");  // keeps the reads from being optimised away

  write_file("fz.key", index.data(), index.size());
  write_file("fz.bdy", glyphs.data(), glyphs.size());
  write_file("talk.pre", font_presentation());
  // The 8-pin printer, or the colour ink-jet.
  write_file("lfconf.dat", std::string(".qq ") + (size && (data[0] & 1) ? "27" : "1") + "\r\n");
  run_lfprint({"talk"});
}

void print_image_input(const uint8_t* data, std::size_t size) {
  if (size < 2) return;
  const PrinterModel& model = *find_printer_model(pick_model(data[0]));
  if (!model_has_family(model)) return;
  int sheet_length = data[1] == 0 ? default_sheet_length(model) : data[1] * 8;
  long dots = 0;
  try {
    decode_print_image(data + 2, size - 2, model, sheet_length, [&](const Sheet& sheet) {
      // Every dot of a sheet is there to be read.
      for (std::size_t i = 0; i < sheet.ink.size(); i += 97) dots += sheet.ink[i];
      if (!sheet.ink.empty()) dots += sheet.at(sheet.width - 1, sheet.length - 1);
    });
  } catch (const PifError&) {
  }
  if (dots == -1) write_file("sum", "");
}

void help_input(const uint8_t* data, std::size_t size) {
  std::size_t split = std::min<std::size_t>(size, HelpIndexBytes);
  std::vector<uint8_t> index(data, data + split);
  index.resize(HelpIndexBytes, 0);
  write_file("lfhelp.ind", index.data(), index.size());
  write_file("lfhelp", data + split, size - split);
  bool section = size == 0 || (data[0] & 1) == 0;
  in_work_folder(
      [](void* context) {
        bool section_mode = *static_cast<bool*>(context);
        test::MemoryScreen screen;
        editor_state.mode = section_mode ? EditMode::section : EditMode::custom;
        help_index = HelpIndex{};
        const HelpTopic* table = section_mode ? SectionHelpTopics : CustomHelpTopics;
        for (int place = 0; table[place].menu; ++place) {
          editor_state.status_drawn = false;
          screen.shown.clear();
          test::ScriptedKeys keys;
          for (int i = 0; i < 6; ++i) keys.keys.insert(keys.keys.end(), {' ', '\r'});
          try {
            view_help(table[place].menu);
          } catch (const EditorExit&) {  // the keys ran out on a page
          }
        }
        help_index = HelpIndex{};
      },
      &section);
}

}  // namespace lf::fuzz
