// Section mode's menus (top bar qtop). Every menu but the top bar ends with
// the three legends on row 2.
#include "edit/menus.h"

namespace lf {

char current_file_name_text[31] = "";
char current_file_label[21] = " Current file name: ";

#define ENTER_SYMBOL "\x11\xC4\xD9"
#define SECTION_LEGENDS                                                   \
  {10, 2, 0, 13, nullptr, nullptr, ENTER_SYMBOL " Select Item"},          \
      {37, 2, 0, 182, nullptr, nullptr, " F1 Help "},                     \
      {59, 2, 0, 27, nullptr, nullptr, " Esc Cancel "},                   \
      {0, 0, 0, 0, nullptr, nullptr, nullptr}

const MenuItem qtop[] = {
    {0, 0, 1, 182, nullptr, nullptr, " F1 Help    "},
    {0, 1, 1, 183, nullptr, "!p", " F2 Preview "},
    {15, 0, 1, 184, qf3, nullptr, " F3 Build     "},
    {15, 1, 1, 185, nullptr, nullptr, " F4 Section   "},
    {31, 0, 1, 186, nullptr, nullptr, " F5 Font     "},
    {31, 1, 1, 187, nullptr, nullptr, " F6 Emphasis "},
    {46, 0, 1, 188, nullptr, nullptr, " F7 Position "},
    {46, 1, 1, 189, nullptr, nullptr, " F8 Page     "},
    {62, 0, 1, 190, nullptr, nullptr, "                 "},
    {62, 1, 1, 191, nullptr, nullptr, " F10 Set Options "},
    {11, 2, 1, 0, nullptr, nullptr, " \x19 \x18 Move to Section "},
    {44, 2, 1, 27, nullptr, nullptr, " Esc Save / Exit "},
    {0, 0, 0, 0, nullptr, nullptr, nullptr},
};

const MenuItem qf3[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Create New Page from Template "},
    {0, 1, 0, ItemLetter, qtem, "!a", " Select Lumafoil template "},
    {40, 1, 0, ItemLetter, qappf, "!a", " Select a customized template "},
    SECTION_LEGENDS,
};

const MenuItem qtem[] = {
    {0, 0, 0, ItemLetter, nullptr, "budget", " BUDGET   "},
    {14, 0, 0, ItemLetter, nullptr, "compare", " COMPARE  "},
    {28, 0, 0, ItemLetter, nullptr, "list", " LIST     "},
    {42, 0, 0, ItemLetter, nullptr, "outline", " OUTLINE  "},
    {56, 0, 0, ItemLetter, nullptr, "table", " TABLE    "},
    {70, 0, 0, ItemLetter, nullptr, "title", " TITLE    "},
    {0, 1, 0, ItemLetter, nullptr, "bullet", " BULLET   "},
    {14, 1, 0, ItemLetter, nullptr, "grid", " GRID     "},
    {28, 1, 0, ItemLetter, nullptr, "notes", " NOTES    "},
    {42, 1, 0, ItemLetter, nullptr, "prose", " PROSE    "},
    {56, 1, 0, ItemLetter, nullptr, "3column", " 3COLUMN  "},
    {70, 1, 0, ItemLetter, nullptr, "window", " WINDOW   "},
    SECTION_LEGENDS,
};

const MenuItem qappf[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Select a Customized Template "},
    {0, 1, 0, ItemLetter, nullptr, "*t", " Template name is:                               "},
    SECTION_LEGENDS,
};

const MenuItem qexit[] = {
    {0, 0, 0, ItemLetter, qsave, "s", " Save file and exit "},
    {40, 0, 0, ItemLetter, qsave, "f", " Save file and continue editing "},
    {0, 1, 0, ItemLetter, nullptr, "c", " Continue editing without saving file "},
    {40, 1, 0, ItemLetter, nullptr, "x", " Exit without saving changes to file "},
    SECTION_LEGENDS,
};

const MenuItem qsave[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, current_file_label},
    {20, 0, 0, ItemLabel, nullptr, nullptr, current_file_name_text},
    {52, 0, 0, ItemLabel, nullptr, nullptr, " " ENTER_SYMBOL " for current file name "},
    {0, 1, 0, ItemLetter, nullptr, "*", " Save file name is:                               "},
    SECTION_LEGENDS,
};

}  // namespace lf
