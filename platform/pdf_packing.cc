// The packer reads the document through its cross-reference table only: each
// object is the bytes from its offset to the next object's, so nothing in a
// stream's data is ever taken for syntax. An object whose body ends in
// "endstream" is a stream and is copied whole; every other object's body
// goes into an object stream of at most ObjectsPerStream objects.
#include "platform/pdf_packing.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace lf {

namespace {

constexpr std::size_t ObjectsPerStream = 100;

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// Reads an unsigned number at `at` after any white space; moves `at` past it.
std::optional<uint64_t> read_number(std::string_view s, std::size_t& at) {
  while (at < s.size() && is_space(s[at])) ++at;
  uint64_t value = 0;
  auto [end, error] = std::from_chars(s.data() + at, s.data() + s.size(), value);
  if (error != std::errc{}) return std::nullopt;
  at = static_cast<std::size_t>(end - s.data());
  return value;
}

// Just past the ")" that closes the string starting at `at` ("("), nested
// brackets and escapes stepped over; past the end when it does not close.
std::size_t string_end(std::string_view s, std::size_t at) {
  int nesting = 0;
  for (; at < s.size(); ++at) {
    if (s[at] == '\\') {
      ++at;
    } else if (s[at] == '(') {
      ++nesting;
    } else if (s[at] == ')' && --nesting == 0) {
      break;
    }
  }
  return at + 1;
}

// The end of the dictionary that starts at `at` ("<<"), past its ">>"; npos
// when it does not close. Strings, hex strings and nested dictionaries are
// stepped over, so that a ">>" inside them is not taken for the end.
std::size_t dictionary_end(std::string_view s, std::size_t at) {
  int depth = 0;
  while (at < s.size()) {
    const char c = s[at];
    if (c == '<' && at + 1 < s.size() && s[at + 1] == '<') {
      ++depth;
      at += 2;
    } else if (c == '>' && at + 1 < s.size() && s[at + 1] == '>') {
      at += 2;
      if (--depth == 0) return at;
    } else if (c == '<') {
      at = s.find('>', at);
      if (at == std::string_view::npos) return at;
      ++at;
    } else if (c == '(') {
      at = string_end(s, at);
    } else {
      ++at;
    }
  }
  return std::string_view::npos;
}

// The value of `key` in a dictionary's text, up to the next key or its end
// (an indirect reference "N 0 R" or an array); empty when the key is absent.
std::string_view entry(std::string_view dictionary, std::string_view key) {
  std::size_t at = 0;
  while ((at = dictionary.find(key, at)) != std::string_view::npos) {
    const std::size_t after = at + key.size();
    if (after < dictionary.size() && (is_space(dictionary[after]) || dictionary[after] == '[')) break;
    at = after;
  }
  if (at == std::string_view::npos) return {};
  std::size_t begin = at + key.size();
  std::size_t end = begin;
  if (std::size_t open = dictionary.find_first_not_of(" \r\n\t", begin);
      open != std::string_view::npos && dictionary[open] == '[') {
    end = dictionary.find(']', open);
    if (end == std::string_view::npos) return {};
    ++end;
  } else {
    end = dictionary.find_first_of("/>", begin);
    if (end == std::string_view::npos) return {};
  }
  return trimmed(dictionary.substr(begin, end - begin));
}

bool is_delimiter(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
         c == '%';
}

// Appends PDF syntax without its comments and with only the white space
// that separates two tokens ("<< /Type /Page % 1" becomes "<</Type/Page");
// strings are copied as they are.
void append_compact(std::string& out, std::string_view s) {
  bool space = false;
  auto put = [&](char c) {
    if (space && !out.empty() && !is_space(out.back()) && !is_delimiter(out.back()) && !is_delimiter(c)) out += ' ';
    space = false;
    out += c;
  };
  for (std::size_t at = 0; at < s.size();) {
    const char c = s[at];
    if (is_space(c)) {
      space = true;
      ++at;
    } else if (c == '%') {
      while (at < s.size() && s[at] != '\n' && s[at] != '\r') ++at;
      space = true;
    } else if (c == '(') {
      const std::size_t end = std::min(string_end(s, at), s.size());
      put(c);
      out.append(s.substr(at + 1, end - at - 1));
      at = end;
    } else if (c == '<' && at + 1 < s.size() && s[at + 1] == '<') {
      put(c);
      out += c;
      at += 2;
    } else if (c == '<') {
      const std::size_t end = std::min(s.find('>', at), s.size() - 1);
      put(c);
      out.append(s.substr(at + 1, end - at));
      at = end + 1;
    } else {
      put(c);
      ++at;
    }
  }
}

// A stream object's dictionary, and where its "stream" keyword starts;
// an empty dictionary when the body is not of that form.
struct StreamParts {
  std::string_view dictionary;
  std::size_t keyword = 0;
};

StreamParts stream_parts(std::string_view body) {
  const std::size_t end = body.starts_with("<<") ? dictionary_end(body, 0) : std::string_view::npos;
  if (end == std::string_view::npos) return {};
  std::size_t keyword = end;
  while (keyword < body.size() && is_space(body[keyword])) ++keyword;
  if (body.substr(keyword, 6) != "stream") return {};
  return StreamParts{body.substr(0, end), keyword};
}

// Appends an object's body compacted: a stream's dictionary (its length
// given as `length` when that is not empty), and the stream keyword and
// data as they were.
void append_body(std::string& out, std::string_view body, bool stream, std::string_view length = {}) {
  if (!stream) {
    append_compact(out, body);
    return;
  }
  const StreamParts parts = stream_parts(body);
  if (parts.dictionary.empty()) {
    out.append(body);
    return;
  }
  const std::size_t start = out.size();
  append_compact(out, parts.dictionary);
  if (!length.empty()) {
    // The compact form spells the reference "/Length N 0 R".
    const std::size_t at = out.find("/Length ", start);
    const std::size_t reference_end = at == std::string::npos ? at : out.find(" R", at);
    if (reference_end != std::string::npos) out.replace(at + 8, reference_end + 2 - (at + 8), length);
  }
  out += '\n';
  out.append(body.substr(parts.keyword));
}

// Counts the indirect references ("N G R") in PDF syntax, strings left out.
void count_references(std::string_view s, std::vector<uint32_t>& counts) {
  auto regular = [](char c) { return !is_space(c) && !is_delimiter(c); };
  for (std::size_t at = 0; at < s.size();) {
    const char c = s[at];
    if (c == '(') {
      at = string_end(s, at);
    } else if (c >= '0' && c <= '9' && (at == 0 || !regular(s[at - 1]))) {
      std::size_t p = at;
      const std::optional<uint64_t> number = read_number(s, p);
      std::size_t after = p;
      const std::optional<uint64_t> generation = read_number(s, after);
      while (after < s.size() && is_space(s[after])) ++after;
      if (number && generation && after < s.size() && s[after] == 'R' &&
          (after + 1 == s.size() || !regular(s[after + 1])) && *number < counts.size())
        ++counts[*number];
      at = p;
    } else {
      ++at;
    }
  }
}

struct Object {
  uint64_t number = 0;
  std::size_t offset = 0;
  std::string_view body;  // between "obj" and "endobj", trimmed
  bool stream = false;
};

bool compress(std::string_view in, std::string& out) {
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  out.resize(size);
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
                static_cast<uLong>(in.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    return false;
  out.resize(size);
  return true;
}

void append_number(std::string& out, uint64_t value) {
  char digits[24];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

// One row of the cross-reference stream: a type, then four bytes and two
// bytes, high byte first.
struct XrefRow {
  uint8_t type = 0;
  uint32_t field2 = 0;
  uint16_t field3 = 0;
};

}  // namespace

bool pack_pdf_objects(std::string_view pdf, std::string& packed) {
  packed.clear();
  // Object streams came with version 1.5.
  if (pdf.size() < 16 || pdf.substr(0, 5) != "%PDF-") return false;
  if (!(pdf[5] > '1' || (pdf[5] == '1' && pdf[6] == '.' && pdf[7] >= '5'))) return false;

  const std::size_t tail = pdf.size() > 1024 ? pdf.size() - 1024 : 0;
  const std::size_t startxref = pdf.rfind("startxref", std::string_view::npos);
  if (startxref == std::string_view::npos || startxref < tail) return false;
  std::size_t at = startxref + 9;
  const std::optional<uint64_t> xref = read_number(pdf, at);
  if (!xref || *xref >= pdf.size() || pdf.substr(*xref, 4) != "xref") return false;

  // The table: sections of "first count" and 20-byte entries.
  std::vector<Object> objects;
  at = static_cast<std::size_t>(*xref) + 4;
  uint64_t size = 0;
  for (;;) {
    while (at < pdf.size() && is_space(pdf[at])) ++at;
    if (pdf.substr(at, 7) == "trailer") break;
    const std::optional<uint64_t> first = read_number(pdf, at), count = read_number(pdf, at);
    if (!first || !count || *count > pdf.size() / 18 || *first > pdf.size()) return false;
    for (uint64_t i = 0; i < *count; ++i) {
      const std::optional<uint64_t> offset = read_number(pdf, at), generation = read_number(pdf, at);
      while (at < pdf.size() && is_space(pdf[at])) ++at;
      if (!offset || !generation || at >= pdf.size()) return false;
      const char kind = pdf[at++];
      if (kind == 'n') {
        if (*generation != 0 || *offset >= *xref) return false;
        objects.push_back(Object{*first + i, static_cast<std::size_t>(*offset), {}, false});
      } else if (kind != 'f') {
        return false;
      }
    }
    size = std::max(size, *first + *count);
  }
  const std::size_t trailer_open = pdf.find("<<", at);
  const std::size_t trailer_close =
      trailer_open == std::string_view::npos ? trailer_open : dictionary_end(pdf, trailer_open);
  if (trailer_close == std::string_view::npos) return false;
  const std::string_view trailer = pdf.substr(trailer_open, trailer_close - trailer_open);
  // An encrypted document or one updated in place is left as it is.
  if (!entry(trailer, "/Encrypt").empty() || !entry(trailer, "/Prev").empty()) return false;
  const std::string_view root = entry(trailer, "/Root"), info = entry(trailer, "/Info"), id = entry(trailer, "/ID");
  if (root.empty() || objects.empty()) return false;

  // Each object runs to the next one's offset (the last to the table).
  std::sort(objects.begin(), objects.end(), [](const Object& a, const Object& b) { return a.offset < b.offset; });
  for (std::size_t i = 0; i < objects.size(); ++i) {
    Object& o = objects[i];
    const std::size_t end = i + 1 < objects.size() ? objects[i + 1].offset : static_cast<std::size_t>(*xref);
    std::string_view span = pdf.substr(o.offset, end - o.offset);
    std::size_t p = 0;
    const std::optional<uint64_t> number = read_number(span, p), generation = read_number(span, p);
    while (p < span.size() && is_space(span[p])) ++p;
    if (!number || *number != o.number || !generation || span.substr(p, 3) != "obj") return false;
    const std::size_t endobj = span.rfind("endobj");
    if (endobj == std::string_view::npos || endobj < p + 3) return false;
    o.body = trimmed(span.substr(p + 3, endobj - p - 3));
    constexpr std::string_view EndStream = "endstream";
    o.stream =
        o.body.size() > EndStream.size() && o.body.ends_with(EndStream) &&
        (o.body[o.body.size() - EndStream.size() - 1] == '\n' || o.body[o.body.size() - EndStream.size() - 1] == '\r');
  }

  // A stream's length kept in an object of its own that nothing else
  // refers to becomes a direct value, and that object goes.
  std::vector<const Object*> by_number(size, nullptr);
  for (const Object& o : objects)
    if (o.number < size) by_number[o.number] = &o;
  std::vector<uint32_t> references(size, 0);
  for (const Object& o : objects) count_references(o.stream ? stream_parts(o.body).dictionary : o.body, references);
  std::vector<std::string_view> direct_length(size);  // by stream object
  std::vector<bool> dropped(size, false);
  for (const Object& o : objects) {
    if (!o.stream || o.number >= size) continue;
    const std::string_view value = entry(stream_parts(o.body).dictionary, "/Length");
    std::size_t p = 0;
    const std::optional<uint64_t> target = read_number(value, p);
    if (!target || *target >= size || !value.ends_with("R") || references[*target] != 1) continue;
    const Object* length = by_number[*target];
    if (!length || length->stream || length->body.empty() ||
        length->body.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    direct_length[o.number] = length->body;
    dropped[*target] = true;
  }

  // The header line and the binary comment that follows it.
  std::size_t header = pdf.find('\n');
  if (header == std::string_view::npos) return false;
  ++header;
  if (pdf[header] == '%') {
    const std::size_t comment = pdf.find('\n', header);
    if (comment != std::string_view::npos && comment < objects.front().offset) header = comment + 1;
  }
  packed.reserve(pdf.size());
  packed.append(pdf.substr(0, header));

  std::vector<XrefRow> rows(size);
  if (!rows.empty()) rows[0] = XrefRow{0, 0, 0xFFFF};
  auto begin_object = [&](uint64_t number) {
    if (number >= rows.size()) rows.resize(number + 1);
    rows[number] = XrefRow{1, static_cast<uint32_t>(packed.size()), 0};
    append_number(packed, number);
    packed += " 0 obj\n";
  };
  // The document information stays a plain object, readable without
  // inflating anything (and the same bytes whatever its dates say).
  std::size_t info_at = 0;
  const uint64_t info_number = read_number(info, info_at).value_or(UINT64_MAX);
  auto plain = [&](const Object& o) { return o.stream || o.number == info_number; };
  for (const Object& o : objects) {
    if (!plain(o)) continue;
    begin_object(o.number);
    append_body(packed, o.body, o.stream, direct_length[o.number]);
    packed += "\nendobj\n";
  }

  // The other objects in object streams, numbered after the old table.
  std::vector<const Object*> loose;
  for (const Object& o : objects)
    if (!plain(o) && !dropped[o.number]) loose.push_back(&o);
  std::sort(loose.begin(), loose.end(), [](const Object* a, const Object* b) { return a->number < b->number; });
  uint64_t next = size;
  std::string index, bodies, data;
  for (std::size_t first = 0; first < loose.size(); first += ObjectsPerStream) {
    const std::size_t last = std::min(loose.size(), first + ObjectsPerStream);
    const uint64_t stream_number = next++;
    index.clear();
    bodies.clear();
    for (std::size_t i = first; i < last; ++i) {
      const Object& o = *loose[i];
      if (o.number >= rows.size()) rows.resize(o.number + 1);
      rows[o.number] = XrefRow{2, static_cast<uint32_t>(stream_number), static_cast<uint16_t>(i - first)};
      append_number(index, o.number);
      index += ' ';
      append_number(index, bodies.size());
      index += ' ';
      append_body(bodies, o.body, false);
      bodies += '\n';
    }
    index.back() = '\n';
    const std::size_t first_offset = index.size();
    index += bodies;
    if (!compress(index, data)) return false;
    begin_object(stream_number);
    packed += "<< /Type /ObjStm /N ";
    append_number(packed, last - first);
    packed += " /First ";
    append_number(packed, first_offset);
    packed += " /Filter /FlateDecode /Length ";
    append_number(packed, data.size());
    packed += " >>\nstream\n";
    packed += data;
    packed += "\nendstream\nendobj\n";
  }

  // The cross-reference stream, an entry for itself included, each row
  // given as its difference from the row above (the PNG "up" predictor),
  // which leaves long runs of zeros for the compressor.
  const uint64_t xref_number = next++;
  const std::size_t xref_offset = packed.size();
  rows.resize(next);
  rows[xref_number] = XrefRow{1, static_cast<uint32_t>(xref_offset), 0};
  if (xref_offset > UINT32_MAX) {
    packed.clear();
    return false;
  }
  constexpr std::size_t RowBytes = 7;
  std::string table(rows.size() * (RowBytes + 1), '\0');
  uint8_t above[RowBytes] = {};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const XrefRow& x = rows[r];
    const uint8_t row[RowBytes] = {x.type,
                                   static_cast<uint8_t>(x.field2 >> 24),
                                   static_cast<uint8_t>(x.field2 >> 16),
                                   static_cast<uint8_t>(x.field2 >> 8),
                                   static_cast<uint8_t>(x.field2),
                                   static_cast<uint8_t>(x.field3 >> 8),
                                   static_cast<uint8_t>(x.field3)};
    char* out = table.data() + r * (RowBytes + 1);
    out[0] = 2;  // "up"
    for (std::size_t b = 0; b < RowBytes; ++b) out[b + 1] = static_cast<char>(row[b] - above[b]);
    std::copy(row, row + RowBytes, above);
  }
  if (!compress(table, data)) {
    packed.clear();
    return false;
  }
  begin_object(xref_number);
  packed += "<< /Type /XRef /Size ";
  append_number(packed, rows.size());
  packed += " /W [1 4 2] /Root ";
  packed += root;
  if (!info.empty()) {
    packed += " /Info ";
    packed += info;
  }
  if (!id.empty()) {
    packed += " /ID ";
    packed += id;
  }
  packed += " /Filter /FlateDecode /DecodeParms << /Columns 7 /Predictor 12 >> /Length ";
  append_number(packed, data.size());
  packed += " >>\nstream\n";
  packed += data;
  packed += "\nendstream\nendobj\nstartxref\n";
  append_number(packed, xref_offset);
  packed += "\n%%EOF\n";
  return true;
}

}  // namespace lf
