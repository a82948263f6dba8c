#include "tools/lfpif/lfpif_main.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "compose/configuration.h"
#include "compose/fatal_error.h"
#include "compose/format_state.h"
#include "compose/library_reset.h"
#include "compose/printer_table.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/program_info.h"
#include "tools/lfpif/print_image.h"
#include "tools/lfpif/sheet_pdf.h"
#include "tools/lfpif/sheet_png.h"

namespace lf {

namespace {

constexpr const char* Usage =
    "usage: lfpif FILE.pif [--model N] [--out PREFIX] [--square] [--page-length ROWS] [--info]\n"
    "       lfpif FILE.pif [--model N] [--page-length ROWS] [--paper SIZE] --pdf OUT.pdf\n"
    "       lfpif --help | --version\n"
    "Draws the sheets a print image would print, one PNG each (PREFIX-1.png, ...) or\n"
    "as the pages of one PDF. FILE - reads standard input, OUT - writes standard\n"
    "output. Without --model the printer and its paper are those of the lfconf.dat\n"
    "lfprint would read; LUMAFOIL_PAPER (WIDTHxLENGTH in inches, set by lfprint for\n"
    "its printer command) names the paper printed on. --paper WIDTHxLENGTH, a4, a3,\n"
    "a5, letter or legal draws each sheet unscaled in the middle of a page of that\n"
    "size.\n";

// The name standard input and output go by on the command line.
constexpr const char* Standard = "-";

struct Options {
  std::string file, prefix, pdf;
  std::optional<PaperInches> paper;  // --paper: the PDF's page
  int model = 0;
  int page_length = 0;  // 0: the paper's length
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

std::string lower_case(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// Paper sizes by name, in inches.
constexpr struct {
  const char* name;
  double width, length;
} PaperNames[] = {
    {"a4", 210 / 25.4, 297 / 25.4},
    {"a3", 297 / 25.4, 420 / 25.4},
    {"a5", 148 / 25.4, 210 / 25.4},
    {"letter", 8.5, 11},
    {"legal", 8.5, 14},
};

// What a paper size parse_paper cannot read is told.
constexpr const char* NotAPaperSize = ": not a paper size (WIDTHxLENGTH in inches, a4, a3, a5, letter or legal)\n";

// A paper size: a name of PaperNames, or WIDTHxLENGTH in inches (decimals
// allowed, each side above 0 and at most 200 inches, the largest PDF page).
bool parse_paper(const std::string& text, PaperInches& paper) {
  const std::string name = lower_case(text);
  for (const auto& p : PaperNames)
    if (name == p.name) {
      paper = {p.width, p.length};
      return true;
    }
  double sides[2];
  std::string::size_type x = name.find('x');
  if (x == std::string::npos) return false;
  const std::string parts[2] = {name.substr(0, x), name.substr(x + 1)};
  for (int i = 0; i < 2; ++i) {
    const std::string& part = parts[i];
    if (part.empty() || part.size() > 12 || part.find_first_not_of("0123456789.") != std::string::npos ||
        part.find('.') != part.rfind('.') || part == ".")
      return false;
    sides[i] = std::strtod(part.c_str(), nullptr);
    if (!(sides[i] > 0 && sides[i] <= 200)) return false;
  }
  paper = {sides[0], sides[1]};
  return true;
}

// The file name without a .pif extension: demo.pif gives demo-1.png.
std::string default_prefix(const std::string& file) {
  std::string::size_type dot = file.rfind('.');
  std::string::size_type slash = file.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file;
  return lower_case(file.substr(dot)) == ".pif" ? file.substr(0, dot) : file;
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
    } else if (a == "--paper") {
      const std::string* v = value("a paper size");
      if (!v) return false;
      if (!parse_paper(*v, o.paper.emplace())) {
        err << "lfpif: --paper " << *v << NotAPaperSize;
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
  if (o.paper && o.pdf.empty()) {
    err << "lfpif: --paper is the page of a PDF: it needs --pdf\n";
    return false;
  }
  if (o.file == Standard && o.pdf.empty() && o.prefix.empty() && !o.info) {
    err << "lfpif: the pictures of standard input need a name: --out PREFIX, or --pdf OUT.pdf\n";
    return false;
  }
  return true;
}

// The printer model and paper of the lfconf.dat lfprint would read (the
// current folder, else the APPEND folders). False, with the reason written
// to `err`, when it names none.
bool configured_printer(int& model, PaperInches& paper, std::ostream& err) {
  int result;
  reset_compose_state();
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
  paper.width = static_cast<double>(format_state.paper_width) / format_state.dots_per_inch_x;
  paper.length = static_cast<double>(format_state.paper_length) / format_state.dots_per_inch_y;
  return true;
}

// The stream of a file, read with the C library so that a failed read is
// told from the end.
class FileSource : public ByteSource {
 public:
  explicit FileSource(std::FILE* file) : file_(file) {}
  ~FileSource() override { std::fclose(file_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  std::size_t read(uint8_t* to, std::size_t n) override {
    std::size_t got = std::fread(to, 1, n, file_);
    if (got < n && std::ferror(file_) && !error_) error_ = errno ? errno : EIO;
    return got;
  }
  int error() const { return error_; }  // errno of a failed read, 0 when none failed

 private:
  std::FILE* file_;
  int error_ = 0;
};

// The stream of standard input as the caller's stream holds it.
class StreamSource : public ByteSource {
 public:
  explicit StreamSource(std::istream& in) : in_(in) {}
  std::size_t read(uint8_t* to, std::size_t n) override {
    std::streamsize got =
        in_.rdbuf() ? in_.rdbuf()->sgetn(reinterpret_cast<char*>(to), static_cast<std::streamsize>(n)) : 0;
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }

 private:
  std::istream& in_;
};

std::string reason(int error) { return std::strerror(error); }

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

// An output that failed: its name as shown and the errno, or 0 when the
// reason is `text`.
struct WriteFailed {
  WriteFailed() = default;
  WriteFailed(std::string p, int e, std::string t = "") : path(std::move(p)), error(e), text(std::move(t)) {}
  std::string path;
  int error = 0;
  std::string text;
};

std::string describe(const WriteFailed& w) {
  return "lfpif: cannot write " + w.path + ": " + (w.error ? reason(w.error) : w.text) + "\n";
}

// The document's title: the presentation's name when lfprint gave it, else
// the print image's name without its folder and extension, else the PDF's.
std::string document_title(const Options& o) {
  if (const char* told = std::getenv("LUMAFOIL_TITLE"); told && *told) return told;
  const std::string& from = o.file != Standard ? o.file : o.pdf != Standard ? o.pdf : std::string("lfpif");
  std::string title = from.substr(from.rfind('/') == std::string::npos ? 0 : from.rfind('/') + 1);
  std::string::size_type dot = title.rfind('.');
  if (dot != std::string::npos && dot > 0) title.erase(dot);
  return title;
}

// The longest sheet in inches: the largest PDF page, far beyond any paper.
constexpr int LongestSheet = 200;

// A print of pages stays far below this; a damaged stream of long form feeds
// would otherwise fill the disk with blank sheets.
constexpr int MaxSheets = 100000;

// Whether `path` is the file the input was read from (links followed).
bool is_input(const std::string& path, const FileIdentity* input) {
  FileIdentity id;
  return input && identify_host_file(path, id) && id.device == input->device && id.inode == input->inode;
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
  // The paper printed on: lfconf.dat's, unless lfprint said which paper its
  // presentation set.
  PaperInches paper;
  if (!o.model_given && !configured_printer(o.model, paper, err)) return 2;
  if (const char* told = std::getenv("LUMAFOIL_PAPER"); told && *told && !parse_paper(told, paper)) {
    err << "lfpif: LUMAFOIL_PAPER=" << told << NotAPaperSize;
    return 2;
  }
  const PrinterModel* model = find_printer_model(o.model);
  if (!model) {
    err << "lfpif: model " << o.model << " is not in the printer table (1 to 28)\n";
    return 2;
  }
  if (!model_has_family(*model)) {
    err << "lfpif: model " << o.model << " (" << model->name << ") "
        << (model->driver_type == PdfPrinterModel ? "writes PDF documents, not print images" : "has no printer driver")
        << "\n";
    return 2;
  }
  int sheet_length = o.page_length;
  if (sheet_length == 0 && paper.length > 0)
    sheet_length = static_cast<int>(std::lround(paper.length * model->dots_per_inch_y));
  if (sheet_length < 1) sheet_length = default_sheet_length(*model);
  // A sheet is held whole while the head can reach it, a byte a dot: no
  // paper is longer than this, and a sheet of it stays a few megabytes.
  if (sheet_length > LongestSheet * model->dots_per_inch_y) {
    err << "lfpif: a sheet of " << sheet_length << " dot rows is longer than " << LongestSheet << " inches ("
        << LongestSheet * model->dots_per_inch_y << " rows for model " << model->model_number << ")\n";
    return 2;
  }
  const SheetImage how{model->dots_per_inch_x, model->dots_per_inch_y, colour_model(*model), o.square};
  PdfPlacement place;
  if (!o.pdf.empty()) {
    place = place_sheets(model->max_width, sheet_length, how, paper, o.paper.value_or(PaperInches{}));
    std::string problem = pdf_page_problem(place);
    if (!problem.empty()) {
      err << "lfpif: --pdf: " << problem << "\n";
      return 2;
    }
  }

  const std::string name = o.file == Standard ? "standard input" : o.file;
  FileIdentity input_identity;
  const bool identified = o.file != Standard && identify_host_file(o.file, input_identity);
  const FileIdentity* input = identified ? &input_identity : nullptr;
  std::error_code no_error;
  // A file is decoded once before anything is written, so that a damaged
  // or endless stream is refused at once and leaves nothing behind; a pipe
  // can be read only once, as the pictures are made.
  const bool read_twice = o.file != Standard && std::filesystem::is_regular_file(o.file, no_error);

  // Decodes the whole stream into `sink`. 0, or 1 with the message written.
  PifSummary summary;
  auto decode = [&](const SheetSink& sink) -> int {
    std::unique_ptr<FileSource> file;
    StreamSource standard(in);
    ByteSource* source = &standard;
    if (o.file != Standard) {
      std::FILE* f = std::fopen(o.file.c_str(), "rb");
      if (!f) {
        err << "lfpif: cannot read " << name << ": " << reason(errno) << "\n";
        return 1;
      }
      file = std::make_unique<FileSource>(f);
      source = file.get();
    }
    auto read_failed = [&] {
      if (!file || !file->error()) return false;
      err << "lfpif: cannot read " << name << ": " << reason(file->error()) << "\n";
      return true;
    };
    try {
      summary = decode_print_image(*source, *model, sheet_length, sink, MaxSheets);
    } catch (const PifError& e) {
      if (read_failed()) return 1;
      err << "lfpif: " << name << ": byte " << e.offset << ": " << e.text << "\n";
      // Most often the stream was made for another printer than it is read
      // as: say which one that was.
      if (!e.too_many_sheets)
        err << "lfpif: read as model " << model->model_number << " (" << model->name << ")"
            << (o.model_given ? "" : ", the printer of lfconf.dat")
            << "; a stream printed for another model needs --model with that model's number\n";
      return 1;
    } catch (const WriteFailed& w) {
      err << describe(w);
      return 1;
    } catch (const std::bad_alloc&) {
      err << "lfpif: " << name << ": out of memory for a sheet of " << model->max_width << " by " << sheet_length
          << " dots\n";
      return 1;
    }
    return read_failed() ? 1 : 0;
  };
  const SheetSink nothing = [](const Sheet&) {};

  if (o.info) {
    if (int status = decode(nothing)) return status;
    print_summary(name, *model, summary, sheet_length, out);
    return 0;
  }
  if (read_twice)
    if (int status = decode(nothing)) return status;

  if (!o.pdf.empty()) {
    const bool to_standard = o.pdf == Standard;
    // With the PDF on standard output, the report goes to standard error.
    std::ostream& report = to_standard ? err : out;
    const std::string shown = to_standard ? "standard output" : o.pdf;
    if (!to_standard && is_input(o.pdf, input)) {
      err << "lfpif: cannot write " << o.pdf << ": it is the print image being read\n";
      return 1;
    }
    // The file is made at the document's first byte: a stream that prints
    // nothing leaves no file.
    OutputFile file;
    WriteFailed failure;
    SheetPdfSink bytes = [&](const uint8_t* data, std::size_t count) {
      if (to_standard) {
        errno = 0;
        if (out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(count))) return true;
        failure = {shown, errno ? errno : EIO};
        return false;
      }
      if (!file.is_open()) {
        if (int e = file.open(o.pdf)) {
          failure = {shown, e};
          return false;
        }
      }
      if (file.write(data, count)) return true;
      failure = {shown, file.error()};
      return false;
    };
    SheetPdf pdf(how, place, document_title(o), bytes);
    auto failed = [&] { return failure.path.empty() ? WriteFailed{shown, 0, pdf.error()} : failure; };
    if (int status = decode([&](const Sheet& sheet) {
          if (!pdf.add(sheet)) throw failed();
        }))
      return status;
    if (summary.sheets == 0) {
      report << name << ": nothing printed, no PDF written\n";
      return 0;
    }
    bool done = pdf.finish();
    if (done && to_standard) {
      errno = 0;
      if (!out.flush()) failure = {shown, errno ? errno : EIO};
    } else if (done) {
      if (int e = file.commit()) failure = {shown, e};
    }
    if (!done || !failure.path.empty()) {
      err << describe(failed());
      return 1;
    }
    // A PDF written straight to a device, pipe or terminal (a name that
    // links to /dev/stdout) may share standard output with the report.
    std::ostream& done_report = file.direct() ? err : report;
    done_report << name << ": " << summary.sheets << (summary.sheets == 1 ? " sheet, " : " sheets, ") << shown << "\n";
    return 0;
  }

  const std::string prefix = o.prefix.empty() ? default_prefix(o.file) : o.prefix;
  // Each sheet is written under a temporary name of its own as soon as it is
  // complete; only when all are written is the set put in place.
  std::vector<std::string> written;
  std::vector<std::unique_ptr<OutputFile>> pictures;
  SheetSink sink = [&](const Sheet& sheet) {
    std::string path = prefix + "-" + std::to_string(sheet.number) + ".png";
    if (is_input(path, input)) throw WriteFailed{path, 0, "it is the print image being read"};
    auto picture = std::make_unique<OutputFile>();
    if (int e = picture->open(path)) throw WriteFailed{path, e};
    if (!write_sheet_png(*picture, sheet, how)) throw WriteFailed{path, picture->error() ? picture->error() : EIO};
    if (int e = picture->close()) throw WriteFailed{path, e};
    written.push_back(path);
    pictures.push_back(std::move(picture));
  };
  if (int status = decode(sink)) {
    pictures.clear();  // removes the temporary files
    return status;
  }
  for (std::size_t i = 0; i < pictures.size(); ++i)
    if (int e = pictures[i]->commit()) {
      // The pictures already in place go again, but not a device or pipe
      // that was written directly.
      for (std::size_t j = 0; j < i; ++j)
        if (!pictures[j]->direct()) std::remove(written[j].c_str());
      pictures.clear();
      err << describe({written[i], e});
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
