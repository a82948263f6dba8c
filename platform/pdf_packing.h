// Packing a finished PDF: the objects without a stream of their own (pages,
// resources, font dictionaries, lengths) are gathered into compressed object
// streams and the cross-reference table becomes a compressed stream, which
// takes about a third off a document of many small pages. Streams are copied
// as they are; the document reads and draws as before.
#pragma once
#include <string>
#include <string_view>

namespace lf {

// Packs `pdf`, a whole document with one classic cross-reference table
// whose objects are all of generation 0, into `packed`. False (and `packed`
// left empty) when the document is not of that form, or is older than
// version 1.5, which object streams need: the caller then keeps the
// document as it was.
bool pack_pdf_objects(std::string_view pdf, std::string& packed);

}  // namespace lf
