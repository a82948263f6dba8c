// Custom mode's menus (top bar etop). Every menu but the top bar ends with
// the three legends on row 4.
#include "edit/menus.h"

namespace lf {

#define ENTER_SYMBOL "\x11\xC4\xD9"
#define CUSTOM_LEGENDS                                                    \
  {10, 4, 0, 13, nullptr, nullptr, ENTER_SYMBOL " Select Item"},          \
      {37, 4, 0, 182, nullptr, nullptr, " F1 Help "},                     \
      {59, 4, 0, 27, nullptr, nullptr, " Esc Cancel "},                   \
      {0, 0, 0, 0, nullptr, nullptr, nullptr}

const MenuItem etop[] = {
    {0, 0, 1, 182, nullptr, nullptr, " F1 Help    "},
    {0, 1, 1, 183, nullptr, "!p", " F2 Preview "},
    {15, 0, 1, 184, ef3, nullptr, " F3 Build     "},
    {15, 1, 1, 185, nullptr, nullptr, " F4 Section   "},
    {31, 0, 1, 186, nullptr, nullptr, " F5 Font     "},
    {31, 1, 1, 187, nullptr, nullptr, " F6 Emphasis "},
    {46, 0, 1, 188, nullptr, nullptr, " F7 Position "},
    {46, 1, 1, 189, nullptr, nullptr, " F8 Page     "},
    {62, 0, 1, 190, nullptr, nullptr, " F9  Screen      "},
    {62, 1, 1, 191, nullptr, nullptr, " F10 Set Options "},
    {29, 3, 1, 27, nullptr, nullptr, " Esc Save / Exit "},
    {0, 0, 0, 0, nullptr, nullptr, nullptr},
};

const MenuItem ef3[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Build Presentation "},
    {0, 1, 0, ItemLetter, etem, "!a", " Select Lumafoil template "},
    {40, 1, 0, ItemLetter, eappf, "!a", " Select a customized template "},
    {0, 2, 0, ItemLetter, egetf, "!m", " Copy File "},
    {40, 2, 0, ItemLetter, einval, ".include ", " Include File "},
    CUSTOM_LEGENDS,
};

const MenuItem etem[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Select Lumafoil Template "},
    {0, 1, 0, ItemLetter, nullptr, "budget", " BUDGET   "},
    {14, 1, 0, ItemLetter, nullptr, "compare", " COMPARE  "},
    {28, 1, 0, ItemLetter, nullptr, "list", " LIST     "},
    {42, 1, 0, ItemLetter, nullptr, "outline", " OUTLINE  "},
    {56, 1, 0, ItemLetter, nullptr, "table", " TABLE    "},
    {70, 1, 0, ItemLetter, nullptr, "title", " TITLE    "},
    {0, 2, 0, ItemLetter, nullptr, "bullet", " BULLET   "},
    {14, 2, 0, ItemLetter, nullptr, "grid", " GRID     "},
    {28, 2, 0, ItemLetter, nullptr, "notes", " NOTES    "},
    {42, 2, 0, ItemLetter, nullptr, "prose", " PROSE    "},
    {56, 2, 0, ItemLetter, nullptr, "3column", " 3COLUMN  "},
    {70, 2, 0, ItemLetter, nullptr, "window", " WINDOW   "},
    CUSTOM_LEGENDS,
};

const MenuItem eappf[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Select a Customized Template "},
    {0, 1, 0, ItemLetter, nullptr, "*t", " Template name is:                               "},
    CUSTOM_LEGENDS,
};

const MenuItem egetf[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Copy File into Text at Cursor Position "},
    {0, 1, 0, ItemLetter, nullptr, "*", " File name is:                               "},
    CUSTOM_LEGENDS,
};

const MenuItem einval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Include File when Producing Presentation"},
    {0, 1, 0, ItemLetter, nullptr, "*", " File name is:                               "},
    CUSTOM_LEGENDS,
};

const MenuItem eexit[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Save Files and/or Exit from Custom Editor "},
    {0, 1, 0, ItemLetter, esave, "s", " Save file and exit "},
    {40, 1, 0, ItemLetter, esave, "f", " Save file and continue editing "},
    {0, 2, 0, ItemLetter, nullptr, "c", " Continue editing without saving file "},
    {40, 2, 0, ItemLetter, nullptr, "x", " Exit without saving changes to file "},
    CUSTOM_LEGENDS,
};

const MenuItem esave[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Save File "},
    {0, 1, 0, ItemLabel, nullptr, nullptr, current_file_label},
    {20, 1, 0, ItemLabel, nullptr, nullptr, current_file_name_text},
    {0, 2, 0, ItemLetter, nullptr, "*", " Save file name is:                               "},
    {0, 3, 0, ItemLabel, nullptr, nullptr, " " ENTER_SYMBOL " for current file name "},
    CUSTOM_LEGENDS,
};

}  // namespace lf
