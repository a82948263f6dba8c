// The PDF document over cairo's PDF surface, with fonts opened by FreeType
// and handed to cairo, which embeds and subsets them and writes the
// ToUnicode maps from the text given with the glyphs. Both libraries are
// opened when a PDF is first made (shared_library.h): a run that prints to
// a printer starts without them and the dozens of libraries cairo brings.
#include "platform/pdf_document.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include <malloc.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "platform/pdf_packing.h"
#include "platform/shared_library.h"

namespace lf {

namespace {

// The functions of the two libraries, typed as their headers declare them.
// clang-format off
#define LUMAFOIL_CAIRO_FUNCTIONS(X) \
  X(cairo_clip) \
  X(cairo_create) \
  X(cairo_destroy) \
  X(cairo_fill) \
  X(cairo_font_face_destroy) \
  X(cairo_font_face_set_user_data) \
  X(cairo_font_face_status) \
  X(cairo_ft_font_face_create_for_ft_face) \
  X(cairo_image_surface_create) \
  X(cairo_image_surface_get_data) \
  X(cairo_image_surface_get_stride) \
  X(cairo_mask) \
  X(cairo_matrix_init) \
  X(cairo_pattern_create_for_surface) \
  X(cairo_pattern_destroy) \
  X(cairo_pattern_set_filter) \
  X(cairo_pdf_surface_create_for_stream) \
  X(cairo_pdf_surface_set_metadata) \
  X(cairo_pdf_surface_set_size) \
  X(cairo_rectangle) \
  X(cairo_restore) \
  X(cairo_save) \
  X(cairo_scale) \
  X(cairo_set_font_face) \
  X(cairo_set_font_matrix) \
  X(cairo_set_operator) \
  X(cairo_set_source_rgb) \
  X(cairo_show_glyphs) \
  X(cairo_show_page) \
  X(cairo_show_text_glyphs) \
  X(cairo_status) \
  X(cairo_status_to_string) \
  X(cairo_surface_destroy) \
  X(cairo_surface_finish) \
  X(cairo_surface_flush) \
  X(cairo_surface_mark_dirty) \
  X(cairo_surface_set_mime_data) \
  X(cairo_surface_status) \
  X(cairo_translate)
#define LUMAFOIL_FREETYPE_FUNCTIONS(X) \
  X(FT_Done_Face) \
  X(FT_Get_Char_Index) \
  X(FT_Get_First_Char) \
  X(FT_Get_Next_Char) \
  X(FT_Init_FreeType) \
  X(FT_Load_Glyph) \
  X(FT_New_Face) \
  X(FT_Select_Charmap) \
  X(FT_Set_Charmap)
// clang-format on
#define LUMAFOIL_FUNCTION_FIELD(name) decltype(&::name) name = nullptr;
struct CairoFunctions {
  LUMAFOIL_CAIRO_FUNCTIONS(LUMAFOIL_FUNCTION_FIELD)
};
struct FreeTypeFunctions {
  LUMAFOIL_FREETYPE_FUNCTIONS(LUMAFOIL_FUNCTION_FIELD)
};
#undef LUMAFOIL_FUNCTION_FIELD

const CairoFunctions* cairo_functions() {
  return load_function_table<CairoFunctions>("libcairo.so.2", [](void* library, CairoFunctions& table) {
#define LUMAFOIL_RESOLVE(name) \
  if (!resolve_function(library, #name, table.name)) return false;
    LUMAFOIL_CAIRO_FUNCTIONS(LUMAFOIL_RESOLVE)
#undef LUMAFOIL_RESOLVE
    return true;
  });
}

const FreeTypeFunctions* freetype_functions() {
  return load_function_table<FreeTypeFunctions>("libfreetype.so.6", [](void* library, FreeTypeFunctions& table) {
#define LUMAFOIL_RESOLVE(name) \
  if (!resolve_function(library, #name, table.name)) return false;
    LUMAFOIL_FREETYPE_FUNCTIONS(LUMAFOIL_RESOLVE)
#undef LUMAFOIL_RESOLVE
    return true;
  });
}

// Both libraries are there (opened at the first call).
bool libraries_loaded() { return cairo_functions() && freetype_functions(); }

// The tables once libraries_loaded() said yes.
const CairoFunctions& lib() { return *cairo_functions(); }
const FreeTypeFunctions& ft() { return *freetype_functions(); }

// One FreeType library for the process: faces of every document use it, and
// cairo may hold a face until its last scaled font goes.
FT_Library freetype() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (!libraries_loaded() || ft().FT_Init_FreeType(&l)) l = nullptr;
    return l;
  }();
  return library;
}

const cairo_user_data_key_t FaceKey{};

void done_face(void* face) { ft().FT_Done_Face(static_cast<FT_Face>(face)); }

void set_colour(cairo_t* cr, const PdfColour& colour) {
  lib().cairo_set_operator(cr, colour.difference ? CAIRO_OPERATOR_DIFFERENCE : CAIRO_OPERATOR_OVER);
  lib().cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// The same face in its compact OpenType (CFF) form, when a font package
// installed it beside the Type 1 file: in the same folder, or in the
// matching folder of the "opentype" tree beside the "type1" one (as
// .../type1/urw-base35/C059-Roman.t1 and .../opentype/urw-base35/C059-Roman.otf).
// The outlines are the same; cairo reads and subsets the compact form
// several times faster. Empty when there is none.
std::string opentype_twin(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path type1(path);
  const std::string extension = type1.extension().string();
  if (extension != ".t1" && extension != ".pfb" && extension != ".pfa") return {};
  const fs::path name = fs::path(type1.stem()).replace_extension(".otf");
  const fs::path folder = type1.parent_path();
  std::vector<fs::path> candidates{folder / name};
  if (folder.parent_path().filename() == "type1")
    candidates.push_back(folder.parent_path().parent_path() / "opentype" / folder.filename() / name);
  std::error_code error;
  for (const fs::path& candidate : candidates)
    if (fs::is_regular_file(candidate, error)) return candidate.string();
  return {};
}

}  // namespace

struct PdfFont::Face {
  FT_Face face = nullptr;
  cairo_font_face_t* cairo_face = nullptr;  // holds the FreeType face from here on
  uint32_t code_base = 0;                   // added to codes of a symbol font's own map
  std::unordered_map<unsigned, uint32_t> characters;

  ~Face() {
    if (cairo_face)
      lib().cairo_font_face_destroy(cairo_face);
    else if (face)
      ft().FT_Done_Face(face);
  }
};

PdfFont::PdfFont(std::unique_ptr<Face> face) : face_(std::move(face)) {}
PdfFont::~PdfFont() = default;

std::unique_ptr<PdfFont> PdfFont::open(const std::string& path, bool own_encoding) {
  FT_Library library = freetype();
  if (!library) return nullptr;
  auto f = std::make_unique<Face>();
  // A face read by its own encoding keeps the file named: its codes are
  // those of that file's encoding.
  if (const std::string twin = own_encoding ? std::string() : opentype_twin(path); !twin.empty()) {
    if (ft().FT_New_Face(library, twin.c_str(), 0, &f->face) || !FT_IS_SCALABLE(f->face)) {
      if (f->face) ft().FT_Done_Face(f->face);
      f->face = nullptr;
    }
  }
  if (!f->face && (ft().FT_New_Face(library, path.c_str(), 0, &f->face) || !FT_IS_SCALABLE(f->face))) {
    if (f->face) ft().FT_Done_Face(f->face);
    f->face = nullptr;
    return nullptr;
  }
  // The Unicode map (FreeType makes one from a Type 1 font's glyph names)
  // says what each glyph reads as.
  if (ft().FT_Select_Charmap(f->face, FT_ENCODING_UNICODE) == 0) {
    FT_UInt glyph = 0;
    for (FT_ULong c = ft().FT_Get_First_Char(f->face, &glyph); glyph != 0;
         c = ft().FT_Get_Next_Char(f->face, c, &glyph))
      f->characters.emplace(glyph, static_cast<uint32_t>(c));  // the first code of a glyph named twice
  }
  if (own_encoding) {
    bool found = false;
    for (int i = 0; i < f->face->num_charmaps && !found; ++i) {
      FT_Encoding e = f->face->charmaps[i]->encoding;
      if (e == FT_ENCODING_ADOBE_CUSTOM || e == FT_ENCODING_ADOBE_STANDARD || e == FT_ENCODING_MS_SYMBOL) {
        found = ft().FT_Set_Charmap(f->face, f->face->charmaps[i]) == 0;
        if (e == FT_ENCODING_MS_SYMBOL) f->code_base = 0xF000;
      }
    }
    if (!found) return nullptr;
  }
  f->cairo_face = lib().cairo_ft_font_face_create_for_ft_face(f->face, FT_LOAD_NO_HINTING);
  if (lib().cairo_font_face_status(f->cairo_face) != CAIRO_STATUS_SUCCESS ||
      lib().cairo_font_face_set_user_data(f->cairo_face, &FaceKey, f->face, done_face) != CAIRO_STATUS_SUCCESS) {
    lib().cairo_font_face_destroy(f->cairo_face);
    f->cairo_face = nullptr;
    return nullptr;  // ~Face lets the FreeType face go
  }
  return std::unique_ptr<PdfFont>(new PdfFont(std::move(f)));
}

unsigned PdfFont::glyph_for(uint32_t code) const {
  return ft().FT_Get_Char_Index(face_->face, face_->code_base + code);
}

uint32_t PdfFont::character_of(unsigned glyph) const {
  auto it = face_->characters.find(glyph);
  return it == face_->characters.end() ? 0 : it->second;
}

double PdfFont::advance(unsigned glyph) const {
  FT_Face f = face_->face;
  if (ft().FT_Load_Glyph(f, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) || f->units_per_EM == 0) return 0;
  return static_cast<double>(f->glyph->advance.x) / f->units_per_EM;
}

double PdfFont::ink_right(unsigned glyph) const {
  FT_Face f = face_->face;
  if (ft().FT_Load_Glyph(f, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) || f->units_per_EM == 0) return 0;
  return static_cast<double>(f->glyph->metrics.horiBearingX + f->glyph->metrics.width) / f->units_per_EM;
}

struct PdfDocument::State {
  PdfSink sink;
  // What cairo wrote, packed and given to the sink when the document is
  // finished: object streams need the whole table of objects. A document
  // that grows past packed_limit goes to the sink as cairo writes it from
  // then on, unpacked, so that memory stays bounded however many pages.
  std::size_t packed_limit = 0;
  std::string cairo_bytes;
  bool streaming = false;
  std::exception_ptr thrown;  // what the sink threw, given to the caller
  bool sink_failed = false;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::string title, creator;
  bool in_page = false;
  bool finished = false;
  std::string error;

  bool give(const char* bytes, std::size_t count) { return sink(reinterpret_cast<const uint8_t*>(bytes), count); }

  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto* s = static_cast<State*>(closure);
    if (s->sink_failed) return CAIRO_STATUS_WRITE_ERROR;
    // Nothing may unwind through cairo: an exception is kept and thrown
    // again once cairo has returned.
    try {
      const char* bytes = reinterpret_cast<const char*>(data);
      if (!s->streaming && s->cairo_bytes.size() + length > s->packed_limit) {
        s->streaming = true;
        const bool given = s->give(s->cairo_bytes.data(), s->cairo_bytes.size());
        std::string().swap(s->cairo_bytes);
        if (!given) {
          s->sink_failed = true;
          return CAIRO_STATUS_WRITE_ERROR;
        }
      }
      if (!s->streaming) {
        s->cairo_bytes.append(bytes, length);
        return CAIRO_STATUS_SUCCESS;
      }
      if (s->give(bytes, length)) return CAIRO_STATUS_SUCCESS;
    } catch (...) {
      s->thrown = std::current_exception();
    }
    s->sink_failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }

  // Gives the finished document to the sink, packed when it can be.
  void deliver() {
    if (streaming || sink_failed) return;
    std::string packed;
    const std::string& bytes = pack_pdf_objects(cairo_bytes, packed) ? packed : cairo_bytes;
    if (!give(bytes.data(), bytes.size())) sink_failed = true;
    std::string().swap(cairo_bytes);
  }

  void rethrow() {
    if (thrown) {
      std::exception_ptr e = thrown;
      thrown = nullptr;
      std::rethrow_exception(e);
    }
  }

  bool drawing() const { return cr && in_page; }

  ~State() {
    if (cr) lib().cairo_destroy(cr);
    if (surface) {
      // A document never finished is closed without writing more: its sink
      // may be gone.
      sink_failed = true;
      lib().cairo_surface_destroy(surface);
    }
  }
};

PdfDocument::PdfDocument(PdfSink sink, std::size_t packed_limit) : state_(std::make_unique<State>()) {
  state_->sink = std::move(sink);
  state_->packed_limit = packed_limit;
}

PdfDocument::~PdfDocument() = default;

void PdfDocument::set_title(const std::string& title) { state_->title = title; }
void PdfDocument::set_creator(const std::string& creator) { state_->creator = creator; }

void PdfDocument::begin_page(double width, double height) {
  State& s = *state_;
  if (s.finished) return;
  if (s.in_page) end_page();
  if (!s.surface && !libraries_loaded()) {
    s.error = "the PDF libraries (libcairo.so.2, libfreetype.so.6) cannot be loaded";
    s.finished = true;
    return;
  }
  width = std::clamp(width, SmallestPdfPage, LargestPdfPage);
  height = std::clamp(height, SmallestPdfPage, LargestPdfPage);
  if (!s.surface) {
    // Cairo's compressor takes about a quarter of a megabyte for every
    // stream and gives it back at the stream's end; the heap keeps what is
    // freed instead of returning it to the host and taking it again, page by
    // page, for the next stream (a fifth of the run's time on a 100-page
    // deck).
    static const bool kept = mallopt(M_TRIM_THRESHOLD, 32 << 20) == 1;
    (void)kept;
    s.surface = lib().cairo_pdf_surface_create_for_stream(State::write, &s, width, height);
    if (!s.title.empty()) lib().cairo_pdf_surface_set_metadata(s.surface, CAIRO_PDF_METADATA_TITLE, s.title.c_str());
    if (!s.creator.empty())
      lib().cairo_pdf_surface_set_metadata(s.surface, CAIRO_PDF_METADATA_CREATOR, s.creator.c_str());
    s.cr = lib().cairo_create(s.surface);
    s.rethrow();
  } else {
    lib().cairo_pdf_surface_set_size(s.surface, width, height);
  }
  s.in_page = true;
}

void PdfDocument::fill_rectangle(double x, double y, double width, double height, const PdfColour& colour) {
  State& s = *state_;
  if (!s.drawing() || width <= 0 || height <= 0) return;
  set_colour(s.cr, colour);
  lib().cairo_rectangle(s.cr, x, y, width, height);
  lib().cairo_fill(s.cr);
}

void PdfDocument::show_text(const PdfFont& font, const PdfFontSize& size, const PdfColour& colour,
                            const PdfText& text) {
  State& s = *state_;
  if (!s.drawing() || text.glyphs.empty()) return;
  lib().cairo_set_font_face(s.cr, font.face_->cairo_face);
  // Font space is y down in cairo; a slant moves what lies above the
  // baseline (negative y) to the right.
  cairo_matrix_t matrix;
  lib().cairo_matrix_init(&matrix, size.across, 0, -size.slant * size.down, size.down, 0, 0);
  lib().cairo_set_font_matrix(s.cr, &matrix);
  set_colour(s.cr, colour);
  std::vector<cairo_glyph_t> glyphs(text.glyphs.size());
  for (std::size_t i = 0; i < glyphs.size(); ++i)
    glyphs[i] = cairo_glyph_t{text.glyphs[i].glyph, text.glyphs[i].x, text.glyphs[i].y};
  std::vector<cairo_text_cluster_t> clusters;
  clusters.reserve(text.clusters.size());
  int bytes = 0, drawn = 0;
  for (auto [b, g] : text.clusters) {
    clusters.push_back(cairo_text_cluster_t{b, g});
    bytes += b;
    drawn += g;
  }
  // Clusters that do not add up to the text and glyphs would be refused:
  // the glyphs are drawn without their text then.
  if (clusters.empty() || bytes != static_cast<int>(text.utf8.size()) || drawn != static_cast<int>(glyphs.size())) {
    if (clusters.empty() && !text.utf8.empty()) {
      lib().cairo_show_text_glyphs(s.cr, text.utf8.data(), static_cast<int>(text.utf8.size()), glyphs.data(),
                                   static_cast<int>(glyphs.size()), nullptr, 0, cairo_text_cluster_flags_t{});
    } else {
      lib().cairo_show_glyphs(s.cr, glyphs.data(), static_cast<int>(glyphs.size()));
    }
  } else {
    lib().cairo_show_text_glyphs(s.cr, text.utf8.data(), static_cast<int>(text.utf8.size()), glyphs.data(),
                                 static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                                 cairo_text_cluster_flags_t{});
  }
}

namespace {

// A one-bit mask as cairo holds it: 32-bit words whose bit order follows the
// host's byte order, so on a little-endian host the first dot of each byte
// is its low bit.
cairo_surface_t* mask_surface(const uint8_t* bits, int width, int height, int stride) {
  cairo_surface_t* mask = lib().cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
  if (lib().cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) return mask;
  lib().cairo_surface_flush(mask);
  unsigned char* data = lib().cairo_image_surface_get_data(mask);
  const int mask_stride = lib().cairo_image_surface_get_stride(mask);
  const int row_bytes = (width + 7) / 8;
  for (int r = 0; r < height; ++r) {
    unsigned char* out = data + static_cast<std::ptrdiff_t>(r) * mask_stride;
    std::memset(out, 0, static_cast<std::size_t>(mask_stride));
    const uint8_t* in = bits + static_cast<std::ptrdiff_t>(r) * stride;
    for (int b = 0; b < row_bytes; ++b) {
      uint8_t v = in[b];
      if (b == row_bytes - 1 && (width & 7)) v = static_cast<uint8_t>(v & (0xFF << (8 - (width & 7))));
      if constexpr (std::endian::native == std::endian::little) {
        v = static_cast<uint8_t>(((v * 0x0802LU & 0x22110LU) | (v * 0x8020LU & 0x88440LU)) * 0x10101LU >> 16);
      }
      out[b] = v;
    }
  }
  lib().cairo_surface_mark_dirty(mask);
  return mask;
}

}  // namespace

namespace {

void paint_mask(cairo_t* cr, cairo_surface_t* mask, int width, int height, double x, double y, double box_width,
                double box_height, const PdfColour& colour) {
  lib().cairo_save(cr);
  lib().cairo_translate(cr, x, y);
  lib().cairo_scale(cr, box_width / width, box_height / height);
  set_colour(cr, colour);
  cairo_pattern_t* pattern = lib().cairo_pattern_create_for_surface(mask);
  lib().cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);  // dots stay square, never smoothed
  lib().cairo_mask(cr, pattern);
  lib().cairo_pattern_destroy(pattern);
  lib().cairo_restore(cr);
}

// Whether `bits` can hold a mask of this size, `stride` bytes a row.
bool sound_bits(const uint8_t* bits, int width, int height, int stride) {
  return bits && width > 0 && height > 0 && stride >= (width + 7) / 8;
}

}  // namespace

PdfMask::PdfMask(const uint8_t* bits, int width, int height, int stride) {
  if (!libraries_loaded() || !sound_bits(bits, width, height, stride)) return;
  cairo_surface_t* mask = mask_surface(bits, width, height, stride);
  if (lib().cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
    lib().cairo_surface_destroy(mask);
    return;
  }
  // The same id on every use lets the document hold the image once.
  static unsigned long long next_id = 0;
  auto* id = new std::string("lumafoil-mask-" + std::to_string(++next_id));
  lib().cairo_surface_set_mime_data(
      mask, CAIRO_MIME_TYPE_UNIQUE_ID, reinterpret_cast<const unsigned char*>(id->data()), id->size(),
      [](void* p) { delete static_cast<std::string*>(p); }, id);
  surface_ = mask;
  width_ = width;
  height_ = height;
}

PdfMask::~PdfMask() {
  if (surface_) lib().cairo_surface_destroy(static_cast<cairo_surface_t*>(surface_));
}

void PdfDocument::fill_mask(const PdfMask& mask, double x, double y, double box_width, double box_height,
                            const PdfColour& colour) {
  State& s = *state_;
  if (!s.drawing() || !mask.surface_) return;
  paint_mask(s.cr, static_cast<cairo_surface_t*>(mask.surface_), mask.width_, mask.height_, x, y, box_width, box_height,
             colour);
}

void PdfDocument::fill_mask(const uint8_t* bits, int width, int height, int stride, double x, double y,
                            double box_width, double box_height, const PdfColour& colour) {
  State& s = *state_;
  if (!s.drawing() || !sound_bits(bits, width, height, stride)) return;
  cairo_surface_t* mask = mask_surface(bits, width, height, stride);
  paint_mask(s.cr, mask, width, height, x, y, box_width, box_height, colour);
  lib().cairo_surface_destroy(mask);
}

void PdfDocument::clip_begin(double x, double y, double width, double height) {
  State& s = *state_;
  if (!s.drawing()) return;
  lib().cairo_save(s.cr);
  lib().cairo_rectangle(s.cr, x, y, width, height);
  lib().cairo_clip(s.cr);
}

void PdfDocument::clip_end() {
  State& s = *state_;
  if (s.drawing()) lib().cairo_restore(s.cr);
}

void PdfDocument::end_page() {
  State& s = *state_;
  if (!s.drawing()) return;
  lib().cairo_show_page(s.cr);
  s.in_page = false;
  ++pages_;
  s.rethrow();
}

bool PdfDocument::finish() {
  State& s = *state_;
  if (s.finished) return !failed();
  if (s.in_page) end_page();
  s.finished = true;
  if (!s.surface) return true;  // no page, no document
  const cairo_status_t drawn = lib().cairo_status(s.cr);
  lib().cairo_destroy(s.cr);
  s.cr = nullptr;
  lib().cairo_surface_finish(s.surface);
  const cairo_status_t written = lib().cairo_surface_status(s.surface);
  lib().cairo_surface_destroy(s.surface);
  s.surface = nullptr;
  s.rethrow();
  if (drawn == CAIRO_STATUS_SUCCESS && written == CAIRO_STATUS_SUCCESS) s.deliver();
  if (drawn != CAIRO_STATUS_SUCCESS)
    s.error = lib().cairo_status_to_string(drawn);
  else if (written != CAIRO_STATUS_SUCCESS || s.sink_failed)
    s.error = s.sink_failed ? "the document could not be written" : lib().cairo_status_to_string(written);
  return s.error.empty();
}

bool PdfDocument::failed() const { return !error().empty(); }

std::string PdfDocument::error() const {
  const State& s = *state_;
  if (!s.error.empty()) return s.error;
  if (s.sink_failed) return "the document could not be written";
  if (s.cr && lib().cairo_status(s.cr) != CAIRO_STATUS_SUCCESS)
    return lib().cairo_status_to_string(lib().cairo_status(s.cr));
  return {};
}

}  // namespace lf
