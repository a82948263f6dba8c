#include "tools/lfpif/lfpif_main.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "compose/configuration.h"
#include "compose/fatal_error.h"
#include "compose/format_state.h"
#include "compose/printer_table.h"
#include "platform/program_info.h"
#include "platform/replacement_file.h"
#include "tools/lfpif/print_image.h"
#include "tools/lfpif/sheet_pdf.h"
#include "tools/lfpif/sheet_png.h"

namespace lf {

namespace {

constexpr const char* Usage =
    "usage: lfpif FILE.pif [--model N] [--out PREFIX] [--square] [--page-length ROWS] [--info]\n"
    "       lfpif FILE.pif [--model N] [--page-length ROWS] --pdf OUT.pdf\n"
    "       lfpif --help | --version\n"
    "Draws the sheets a print image would print, one PNG each (PREFIX-1.png, ...) or\n"
    "as the pages of one PDF. FILE - reads standard input, OUT - writes standard\n"
    "output. Without --model the printer and its paper length are those of the\n"
    "lfconf.dat lfprint would read.\n";

// The name standard input and output go by on the command line.
constexpr const char* Standard = "-";

struct Options {
  std::string file, prefix, pdf;
  int model = 0;
  int page_length = 0;  // 0: the paper of lfconf.dat, else the built-in 11 inches
  bool model_given = false, square = false, info = false, help = false, version = false;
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
    } else if (a == "--pdf") {
      const std::string* v = value("a PDF file name, or - for standard output");
      if (!v) return false;
      o.pdf = *v;
    } else if (a == "--square") {
      o.square = true;
    } else if (a == "--info") {
      o.info = true;
    } else if (a == "--help") {
      o.help = true;
      return true;
    } else if (a == "--version") {
      o.version = true;
      return true;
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
  if (!o.pdf.empty() && (!o.prefix.empty() || o.square || o.info)) {
    err << "lfpif: --pdf writes one PDF; --out, --square and --info are for the PNG pictures and the summary\n";
    return false;
  }
  if (o.file == Standard && o.pdf.empty() && o.prefix.empty() && !o.info) {
    err << "lfpif: the pictures of standard input need a name: --out PREFIX, or --pdf OUT.pdf\n";
    return false;
  }
  return true;
}

// The printer model and paper length of the lfconf.dat lfprint would read
// (the current folder, else the APPEND folders). False, with the reason
// written to `err`, when it names none.
bool configured_printer(int& model, int& paper_length, std::ostream& err) {
  int result;
  try {
    result = read_configuration();
  } catch (const FatalStop& stop) {
    result = stop.message;
  }
  if (result != 0) {
    err << "lfpif: no --model, and lfconf.dat names no printer (Error " << result << ": " << fatal_message_text(result)
        << " lfconf.dat)\n";
    return false;
  }
  model = format_state.printer_number;
  paper_length = format_state.paper_length;
  return true;
}

// The whole stream, from the file or standard input. False when it cannot
// be read.
bool read_stream(const std::string& file, std::istream& standard_input, std::vector<uint8_t>& bytes) {
  std::ifstream opened;
  std::istream* in = &standard_input;
  if (file != Standard) {
    opened.open(file, std::ios::binary);
    if (!opened) return false;
    in = &opened;
  }
  bytes.assign(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>());
  return !in->bad();
}

// Writes the PDF to its file (made new beside it and put in place when
// complete) or to standard output. False when it could not be written.
bool write_pdf(const std::string& path, const std::vector<uint8_t>& bytes, std::ostream& standard_output) {
  if (path == Standard) {
    standard_output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    standard_output.flush();
    return standard_output.good();
  }
  ReplacementFile file;
  return file.create(path, FileMode::write_binary, ReplacementFile::Links::replace) == 0 &&
         file.file().write(bytes.data(), bytes.size()) && file.close() && file.put_in_place();
}

void print_summary(const std::string& name, const PrinterModel& model, const PifSummary& s, int sheet_length,
                   std::ostream& out) {
  out << name << ": model " << model.model_number << ", " << model.name << ", " << model.dots_per_inch_x << " by "
      << model.dots_per_inch_y << " dots per inch\n";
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

// Every sheet a page of one PDF, written when the whole document is made. A
// stream that printed nothing gives no PDF.
int print_pdf(const Options& o, const std::string& name, const std::vector<uint8_t>& bytes, const PrinterModel& model,
              int sheet_length, const SheetImage& how, const PifSummary& summary, std::ostream& out,
              std::ostream& err) {
  // With the PDF on standard output, the report goes to standard error.
  std::ostream& report = o.pdf == Standard ? err : out;
  if (summary.sheets == 0) {
    report << name << ": nothing printed, no PDF written\n";
    return 0;
  }
  const std::string shown = o.pdf == Standard ? "standard output" : o.pdf;
  SheetPdf pdf(how);
  try {
    decode_print_image(bytes.data(), bytes.size(), model, sheet_length, [&](const Sheet& sheet) {
      if (!pdf.add(sheet)) throw WriteFailed{shown};
    });
  } catch (const WriteFailed&) {
    err << "lfpif: cannot make " << shown << ": " << pdf.error() << "\n";
    return 1;
  }
  std::vector<uint8_t> document;
  if (!pdf.save(document)) {
    err << "lfpif: cannot make " << shown << ": " << pdf.error() << "\n";
    return 1;
  }
  if (!write_pdf(o.pdf, document, out)) {
    err << "lfpif: cannot write " << shown << "\n";
    return 1;
  }
  if (o.pdf != Standard)
    report << name << ": " << summary.sheets << (summary.sheets == 1 ? " sheet, " : " sheets, ") << o.pdf << "\n";
  return 0;
}

}  // namespace

int lfpif_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return lfpif_main(args, std::cin, out, err);
}

int lfpif_main(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  Options o;
  if (!parse_options(args, o, err)) {
    err << Usage;
    return 2;
  }
  if (o.help) {
    out << Usage;
    return 0;
  }
  if (o.version) {
    out << version_line("lfpif");
    return 0;
  }
  int page_length = o.page_length;
  if (!o.model_given) {
    int paper_length = 0;
    if (!configured_printer(o.model, paper_length, err)) return 2;
    if (page_length == 0) page_length = paper_length;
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
  const int sheet_length = page_length > 0 ? page_length : default_sheet_length(*model);
  const SheetImage how{model->dots_per_inch_x, model->dots_per_inch_y, colour_model(*model), o.square};
  if (!o.pdf.empty()) {
    std::string problem = pdf_page_problem(model->max_width, sheet_length, how);
    if (!problem.empty()) {
      err << "lfpif: --pdf: " << problem << "\n";
      return 2;
    }
  }
  const std::string name = o.file == Standard ? "standard input" : o.file;
  std::vector<uint8_t> bytes;
  if (!read_stream(o.file, in, bytes)) {
    err << "lfpif: cannot read " << name << "\n";
    return 1;
  }

  // The whole stream is read once before anything is written, so that a
  // damaged file leaves no picture at all.
  PifSummary summary;
  try {
    summary = decode_print_image(bytes.data(), bytes.size(), *model, sheet_length, [](const Sheet&) {});
  } catch (const PifError& e) {
    err << "lfpif: " << name << ": byte " << e.offset << ": " << e.text << "\n";
    // Most often the stream was made for another printer than it is read
    // as: say which one that was.
    err << "lfpif: read as model " << model->model_number << " (" << model->name << ")"
        << (o.model_given ? "" : ", the printer of lfconf.dat")
        << "; a stream printed for another model needs --model with that model's number\n";
    return 1;
  }
  if (o.info) {
    print_summary(name, *model, summary, sheet_length, out);
    return 0;
  }
  if (summary.sheets > MaxSheets) {
    err << "lfpif: " << name << ": the paper moves over " << summary.sheets << " sheets, more than " << MaxSheets
        << "\n";
    return 1;
  }
  if (!o.pdf.empty()) return print_pdf(o, name, bytes, *model, sheet_length, how, summary, out, err);

  const std::string prefix = o.prefix.empty() ? default_prefix(o.file) : o.prefix;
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
    out << name << ": nothing printed\n";
  else if (written.size() == 1)
    out << name << ": 1 sheet, " << written[0] << "\n";
  else
    out << name << ": " << written.size() << " sheets, " << written.front() << " to " << written.back() << "\n";
  return 0;
}

}  // namespace lf
