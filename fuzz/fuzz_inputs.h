// One input of each fuzz target, as a function: the fuzz programs call them
// with what libFuzzer makes, the regression test with the saved inputs that
// once went wrong. Each returns normally for any bytes at all.
#pragma once
#include <cstddef>
#include <cstdint>

namespace lf::fuzz {

// Byte 0 picks the printer model, byte 1 the way of running lfprint
// (print, print with /d1, show and preview of pages 1..2, a listing of
// every page, a print image of pages 2..3); the rest is the presentation
// file.
void presentation_input(const uint8_t* data, std::size_t size);

// The bytes as the text of lfconf.dat.
void configuration_input(const uint8_t* data, std::size_t size);

// The first 2048 bytes as a font index (padded with zeros), the rest as its
// glyph data: read field by field, then loaded and printed with.
void font_input(const uint8_t* data, std::size_t size);

// Byte 0 picks the model, byte 1 the sheet length; the rest is a print
// image file decoded sheet by sheet.
void print_image_input(const uint8_t* data, std::size_t size);

// The first 200 bytes as the help index "lfhelp.ind" (padded with zeros),
// the rest as the help text "lfhelp"; byte 0 also picks the editor's mode.
// Every menu's topic is viewed, paging on with Space and Enter.
void help_input(const uint8_t* data, std::size_t size);

}  // namespace lf::fuzz
