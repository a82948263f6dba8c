// Section mode's menus (top bar qtop). Every menu but the top bar ends with
// the three legends on row 2.
#include "edit/menus.h"

namespace lf {

// This and the next four buffers are defined once, here, and shown by the tables of both modes,
// which hold their addresses. They can be refilled but not moved.
char current_file_name_text[31] = "";
// The 20 characters and the closing NUL fill the array exactly; a longer label would not compile.
char current_file_label[21] = " Current file name: ";
// Holds the 79 characters to which fill_font_list cuts its text, plus the NUL.
char font_list_text[80] = " undefined.";
// The filled text is 22 characters long, three hue digits included.
char default_hues_text[40] = "";
// Filled together with the default hues when F6 is prepared.
char current_hue_text[40] = "";

// The menus are tables laid out a row an item, as they stand on the screen.
// clang-format off
#define ENTER_SYMBOL "\x11\xC4\xD9"
// Ends the array like its custom mode twin, but on row 2, which leaves a menu here just rows 0 and
// 1.
#define SECTION_LEGENDS                                                   \
  {10, 2, 0, 13, nullptr, nullptr, ENTER_SYMBOL " Select Item"},          \
      {37, 2, 0, 182, nullptr, nullptr, " F1 Help "},                     \
      {59, 2, 0, 27, nullptr, nullptr, " Esc Cancel "},                   \
      {0, 0, 0, 0, nullptr, nullptr, nullptr}

// The F9 item is blank and leads nowhere; its 17 blanks keep the bar as wide as the F10 item below
// it. The arrow keys are described by a label, which is not an item to choose.
const MenuItem qtop[] = {
    {0, 0, 1, 182, nullptr, nullptr, " F1 Help    "},
    {0, 1, 1, 183, nullptr, "!p", " F2 Preview "},
    {15, 0, 1, 184, qf3, nullptr, " F3 Build     "},
    {15, 1, 1, 185, qf4, nullptr, " F4 Section   "},
    {31, 0, 1, 186, qf5, nullptr, " F5 Font     "},
    {31, 1, 1, 187, qf6, nullptr, " F6 Emphasis "},
    {46, 0, 1, 188, qf7, nullptr, " F7 Position "},
    {46, 1, 1, 189, qf8, nullptr, " F8 Page     "},
    {62, 0, 1, 190, nullptr, nullptr, "                 "},
    {62, 1, 1, 191, qf10, nullptr, " F10 Set Options "},
    {11, 2, 1, ItemLabel, nullptr, nullptr, " \x19 \x18 Move to Section "},
    {44, 2, 1, 27, nullptr, nullptr, " Esc Save / Exit "},
    {0, 0, 0, 0, nullptr, nullptr, nullptr},
};

// Leads to a fixed or a typed template name, both behind "!a".
const MenuItem qf3[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Create New Page from Template "},
    {0, 1, 0, ItemLetter, qtem, "!a", " Select Lumafoil template "},
    {40, 1, 0, ItemLetter, qappf, "!a", " Select a customized template "},
    SECTION_LEGENDS,
};

// Needs both free rows for the names and so has no title: TABLE gives "!atable".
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

// Reached with "!a" in the selection, to which the typed template name belongs.
const MenuItem qappf[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Select a Customized Template "},
    {0, 1, 0, ItemLetter, nullptr, "*t", " Template name is:                               "},
    SECTION_LEGENDS,
};

// Both codes are complete and act on the section without asking for more.
const MenuItem qf4[] = {
    {0, 0, 0, ItemLetter, nullptr, "!c", " Copy this section"},
    {40, 0, 0, ItemLetter, nullptr, "!d", " Delete this section"},
    SECTION_LEGENDS,
};

// No menu of section mode adds a dot command, so there is no way to ".font" here, just the in-line
// change.
const MenuItem qf5[] = {
    {0, 0, 0, ItemLetter, qfval, "\\F", " Change font within line "},
    SECTION_LEGENDS,
};

// The number picks from the list on row 0, which must have been filled for F5.
const MenuItem qfval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, font_list_text},
    {0, 1, 0, ItemLetter, nullptr, "#", " Font number is:  "},
    SECTION_LEGENDS,
};

// In-line codes throughout; shading and hue need one more value, the others end the selection.
const MenuItem qf6[] = {
    {0, 0, 0, ItemLetter, nullptr, "\\U", " Underline text (on/off) "},
    {27, 0, 0, ItemLetter, nullptr, "\\V", " Visible column "},
    {54, 0, 0, ItemLetter, qdval, "\\S", " Shading "},
    {0, 1, 0, ItemLetter, nullptr, "\\R", " Vertical rule "},
    {27, 1, 0, ItemLetter, nullptr, "\\C", " Column "},
    {54, 1, 0, ItemLetter, qhval, "\\H", " Hue "},
    SECTION_LEGENDS,
};

// 0 gives "\S0", which is shading as background.
const MenuItem qdval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Choose the shading. 0=background  1 or 2=halftones  3=normal  4=reverse "},
    {0, 1, 0, ItemLetter, nullptr, "#", " Shading is:  "},
    SECTION_LEGENDS,
};

// "?" stands for the hue in force, shown beside the field from the last page measurement.
const MenuItem qhval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " 0=black 1=red 2=green 3=yellow 4=blue 5=magenta 6=cyan 7=white ?=current "},
    {40, 1, 0, ItemLabel, nullptr, nullptr, current_hue_text},
    {0, 1, 0, ItemLetter, nullptr, "#", " Hue is:  "},
    SECTION_LEGENDS,
};

// Three codes that need no value, so each ends the selection at once.
const MenuItem qf7[] = {
    {0, 0, 0, ItemLetter, nullptr, "\\B", " Backspace "},
    {18, 0, 0, ItemLetter, nullptr, "\\E", " Elastic space within line "},
    {54, 0, 0, ItemLetter, nullptr, "\\A", " Adjust spacing (on/off) "},
    SECTION_LEGENDS,
};

// The one page command of this mode; it adds the same "!r" as in ef8.
const MenuItem qf8[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Page Layout Commands "},
    {0, 1, 0, ItemLetter, nullptr, "!r", " Delete page "},
    SECTION_LEGENDS,
};

// The codes must match those of ef10 option by option: "!5" is memory limits in both, though it
// comes last here.
const MenuItem qf10[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Set Options "},
    {20, 0, 0, ItemLetter, nullptr, "!1", " Count in dots "},
    {40, 0, 0, ItemLetter, nullptr, "!2", " Count in inches "},
    {64, 0, 0, ItemLetter, nullptr, "!3", " Count in mm "},
    {0, 1, 0, ItemLetter, nullptr, "!4", " Counting off "},
    {20, 1, 0, ItemLetter, nullptr, "!6", " Warning beep only "},
    {40, 1, 0, ItemLetter, nullptr, "!7", " Warning with message "},
    {64, 1, 0, ItemLetter, nullptr, "!5", " Memory limits "},
    SECTION_LEGENDS,
};

// Run by itself, since the Esc item of qtop has no sub-menu. The letters are those of eexit: "s"
// and "f" go on to a file name, "c" and "x" do not.
const MenuItem qexit[] = {
    {0, 0, 0, ItemLetter, qsave, "s", " Save file and exit "},
    {40, 0, 0, ItemLetter, qsave, "f", " Save file and continue editing "},
    {0, 1, 0, ItemLetter, nullptr, "c", " Continue editing without saving file "},
    {40, 1, 0, ItemLetter, nullptr, "x", " Exit without saving changes to file "},
    SECTION_LEGENDS,
};

// Squeezes the three lines of esave's labels into row 0: the label takes columns 0 to 19, the name
// at most 30 from column 20, and the hint starts at 52.
const MenuItem qsave[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, current_file_label},
    {20, 0, 0, ItemLabel, nullptr, nullptr, current_file_name_text},
    {52, 0, 0, ItemLabel, nullptr, nullptr, " \x11\xC4\xD9 for current file name "},
    {0, 1, 0, ItemLetter, nullptr, "*", " Save file name is:                               "},
    SECTION_LEGENDS,
};
// clang-format on

}  // namespace lf
