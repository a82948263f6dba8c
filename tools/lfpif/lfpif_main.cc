#include "tools/lfpif/lfpif_main.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "compose/printer_table.h"
#include "platform/replacement_file.h"
#include "tools/lfpif/print_image.h"
#include "tools/lfpif/sheet_png.h"

namespace lf {

namespace {

constexpr const char* Usage =
    "usage: lfpif FILE.pif --model N [--out PREFIX] [--square] [--page-length ROWS] [--info]\n";

struct Options {
  std::string file, prefix;
  int model = 0;
  int page_length = 0;  // 0: the built-in paper of 11 inches
  bool model_given = false, square = false, info = false;
};

// A whole positive number, nothing after it.
bool parse_number(const std::string& text, int& value) {
  if (text.empty() || text.size() > 6) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// The file name without a .pif extension: demo.pif gives demo-1.png.
std::string default_prefix(const std::string& file) {
  std::string::size_type dot = file.rfind('.');
  std::string::size_type slash = file.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file;
  std::string ext = file.substr(dot);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".pif" ? file.substr(0, dot) : file;
}

// True when the command line is sound, else writes why to `err`.
bool parse_options(const std::vector<std::string>& args, Options& o, std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        err << "lfpif: " << a << " needs " << what << "\n";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--model") {
      const std::string* v = value("a model number");
      if (!v) return false;
      o.model_given = true;
      if (!parse_number(*v, o.model)) {
        err << "lfpif: --model " << *v << ": not a model number\n";
        return false;
      }
    } else if (a == "--page-length") {
      const std::string* v = value("a number of dot rows");
      if (!v) return false;
      if (!parse_number(*v, o.page_length) || o.page_length < 1) {
        err << "lfpif: --page-length " << *v << ": not a number of dot rows\n";
        return false;
      }
    } else if (a == "--out") {
      const std::string* v = value("a file name prefix");
      if (!v) return false;
      o.prefix = *v;
    } else if (a == "--square") {
      o.square = true;
    } else if (a == "--info") {
      o.info = true;
    } else if (a.size() > 1 && a[0] == '-') {
      err << "lfpif: unknown option " << a << "\n";
      return false;
    } else if (o.file.empty()) {
      o.file = a;
    } else {
      err << "lfpif: one print image file at a time\n";
      return false;
    }
  }
  if (o.file.empty()) {
    err << "lfpif: no print image file given\n";
    return false;
  }
  if (!o.model_given) {
    err << "lfpif: --model is needed: the stream's meaning depends on the printer\n";
    return false;
  }
  return true;
}

void print_summary(const Options& o, const PrinterModel& model, const PifSummary& s, int sheet_length,
                   std::ostream& out) {
  out << o.file << ": model " << model.model_number << ", " << model.name << ", " << model.dots_per_inch_x
      << " by " << model.dots_per_inch_y << " dots per inch\n";
  out << "sheets: " << s.sheets << " of " << model.max_width << " by " << sheet_length << " dots\n";
  out << "bands: " << s.bands << "\n";
  out << "graphics bytes: " << s.graphics_bytes << "\n";
  out << "paper moved: " << s.paper_rows << " rows\n";
  out << "commands:\n";
  for (const PifSummary::Count& c : s.commands) {
    std::string name = c.command;
    name.resize(name.size() < 12 ? 12 : name.size(), ' ');
    out << "  " << name << " " << c.times << "\n";
  }
}

struct WriteFailed {
  std::string path;
};

// A print of pages stays far below this; a damaged stream of long form feeds
// would otherwise fill the disk with blank sheets.
constexpr int MaxSheets = 100000;

}  // namespace

int lfpif_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  if (!parse_options(args, o, err)) {
    err << Usage;
    return 2;
  }
  const PrinterModel* model = find_printer_model(o.model);
  if (!model) {
    err << "lfpif: model " << o.model << " is not in the printer table (1 to 27)\n";
    return 2;
  }
  if (!model_has_family(*model)) {
    err << "lfpif: model " << o.model << " (" << model->name << ") has no printer driver\n";
    return 2;
  }
  std::ifstream in(o.file, std::ios::binary);
  if (!in) {
    err << "lfpif: cannot read " << o.file << "\n";
    return 1;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    err << "lfpif: cannot read " << o.file << "\n";
    return 1;
  }
  const int sheet_length = o.page_length ? o.page_length : default_sheet_length(*model);
  const std::string prefix = o.prefix.empty() ? default_prefix(o.file) : o.prefix;
  const SheetImage how{model->dots_per_inch_x, model->dots_per_inch_y, colour_model(*model), o.square};

  // The whole stream is read once before anything is written, so that a
  // damaged file leaves no picture at all.
  PifSummary summary;
  try {
    summary = decode_print_image(bytes.data(), bytes.size(), *model, sheet_length, [](const Sheet&) {});
  } catch (const PifError& e) {
    err << "lfpif: " << o.file << ": byte " << e.offset << ": " << e.text << "\n";
    return 1;
  }
  if (o.info) {
    print_summary(o, *model, summary, sheet_length, out);
    return 0;
  }
  if (summary.sheets > MaxSheets) {
    err << "lfpif: " << o.file << ": the paper moves over " << summary.sheets << " sheets, more than " << MaxSheets
        << "\n";
    return 1;
  }

  // Each sheet is written under a temporary name of its own as soon as it is
  // complete; only when all are written is the set put in place.
  std::vector<std::string> written;
  std::vector<std::unique_ptr<ReplacementFile>> pictures;
  SheetSink sink = [&](const Sheet& sheet) {
    std::string path = prefix + "-" + std::to_string(sheet.number) + ".png";
    auto picture = std::make_unique<ReplacementFile>();
    if (picture->create(path, FileMode::write_binary, ReplacementFile::Links::replace) != 0 ||
        !write_sheet_png(picture->file(), sheet, how) || !picture->close())
      throw WriteFailed{path};
    written.push_back(path);
    pictures.push_back(std::move(picture));
  };
  try {
    decode_print_image(bytes.data(), bytes.size(), *model, sheet_length, sink);
  } catch (const WriteFailed& w) {
    pictures.clear();  // removes the temporary files
    err << "lfpif: cannot write " << w.path << "\n";
    return 1;
  }
  for (std::size_t i = 0; i < pictures.size(); ++i)
    if (!pictures[i]->put_in_place()) {
      pictures.clear();
      for (std::size_t j = 0; j < i; ++j) std::remove(written[j].c_str());
      err << "lfpif: cannot write " << written[i] << "\n";
      return 1;
    }
  if (written.empty())
    out << o.file << ": nothing printed\n";
  else if (written.size() == 1)
    out << o.file << ": 1 sheet, " << written[0] << "\n";
  else
    out << o.file << ": " << written.size() << " sheets, " << written.front() << " to " << written.back() << "\n";
  return 0;
}

}  // namespace lf
