// Custom mode's menus (top bar etop). Every menu but the top bar ends with
// the three legends on row 4.
#include "edit/menus.h"

namespace lf {

// The menus are tables laid out a row an item, as they stand on the screen.
// clang-format off
#define ENTER_SYMBOL "\x11\xC4\xD9"
// Holds the null-text item that ends the array as well as the legends, so it has to come last:
// items placed behind it lie beyond the end of the menu. With the legends on row 4, a menu has
// rows 0 to 3 for its own items.
#define CUSTOM_LEGENDS                                                    \
  {10, 4, 0, 13, nullptr, nullptr, ENTER_SYMBOL " Select Item"},          \
      {37, 4, 0, 182, nullptr, nullptr, " F1 Help "},                     \
      {59, 4, 0, 27, nullptr, nullptr, " Esc Cancel "},                   \
      {0, 0, 0, 0, nullptr, nullptr, nullptr}

// F3 to F10 have a null action, so a selection begins with what their sub-menus add: F5, "Choose
// font", C24 gives ".font" and then " C24". F2 has no sub-menu and ends the selection at once with
// "!p". The arrays here are const and would be private to this source file without the extern
// declarations in edit/menus.h, so a new menu needs one there too.
const MenuItem etop[] = {
    {0, 0, 1, 182, nullptr, nullptr, " F1 Help    "},
    {0, 1, 1, 183, nullptr, "!p", " F2 Preview "},
    {15, 0, 1, 184, ef3, nullptr, " F3 Build     "},
    {15, 1, 1, 185, ef4, nullptr, " F4 Section   "},
    {31, 0, 1, 186, ef5, nullptr, " F5 Font     "},
    {31, 1, 1, 187, ef6, nullptr, " F6 Emphasis "},
    {46, 0, 1, 188, ef7, nullptr, " F7 Position "},
    {46, 1, 1, 189, ef8, nullptr, " F8 Page     "},
    {62, 0, 1, 190, ef9, nullptr, " F9  Screen      "},
    {62, 1, 1, 191, ef10, nullptr, " F10 Set Options "},
    {29, 3, 1, 27, nullptr, nullptr, " Esc Save / Exit "},
    {0, 0, 0, 0, nullptr, nullptr, nullptr},
};

// Both template items add "!a"; the sub-menu then supplies either a fixed name or a typed one.
// ".include " ends in a space because the file name follows it directly.
const MenuItem ef3[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Build Presentation "},
    {0, 1, 0, ItemLetter, etem, "!a", " Select Lumafoil template "},
    {40, 1, 0, ItemLetter, eappf, "!a", " Select a customized template "},
    {0, 2, 0, ItemLetter, egetf, "!m", " Copy File "},
    {40, 2, 0, ItemLetter, einval, ".include ", " Include File "},
    CUSTOM_LEGENDS,
};

// The action is the bare template name, which lands right behind the "!a" from ef3: BUDGET gives
// "!abudget". Items are 10 characters wide and 14 columns apart, so the last one on a row covers
// columns 70 to 79. qtem offers the same twelve names in section mode; a template added here
// belongs there too.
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

// "*t" asks for a template name where a plain "*" asks for a file name. It follows the same "!a"
// as the fixed templates.
const MenuItem eappf[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Select a Customized Template "},
    {0, 1, 0, ItemLetter, nullptr, "*t", " Template name is:                               "},
    CUSTOM_LEGENDS,
};

// Entered with "!m" already in the selection; the field supplies the file to copy.
const MenuItem egetf[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Copy File into Text at Cursor Position "},
    {0, 1, 0, ItemLetter, nullptr, "*", " File name is:                               "},
    CUSTOM_LEGENDS,
};

// The same field as in egetf, but behind ".include ", so the selection is a dot command naming the
// file instead of a request to copy its text.
const MenuItem einval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Include File when Producing Presentation"},
    {0, 1, 0, ItemLetter, nullptr, "*", " File name is:                               "},
    CUSTOM_LEGENDS,
};

const MenuItem ef4[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Section Commands "},
    {0, 1, 0, ItemLetter, eseval, ".section ", " Start Section "},
    {40, 1, 0, ItemLetter, nullptr, ".section end", " End Section "},
    CUSTOM_LEGENDS,
};

// Typing intro gives ".section intro". A MenuItem has no member for a length, so the limit of 16
// stands here only as label text.
const MenuItem eseval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Start New Section (maximum of 16 characters for name) "},
    {0, 1, 0, ItemLetter, nullptr, "#", " Section name is:                 "},
    CUSTOM_LEGENDS,
};

// ".font" has no trailing space because each font's action brings its own leading one. "\\F" is a
// single backslash and F in the selection, and the number from efval follows without a space, as
// in "\F2".
const MenuItem ef5[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Font Selection Commands "},
    {0, 1, 0, ItemLetter, efo, ".font", " Choose font "},
    {40, 1, 0, ItemLetter, efval, "\\F", " Change font within line "},
    CUSTOM_LEGENDS,
};

// The font menu once a font was chosen: "Exit from font selection" comes
// first and is highlighted first; every font leads back here.
const MenuItem efo_after_font[] = {
    {16, 0, 0, ItemLetter, nullptr, nullptr, " Exit from font selection "},
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Fonts "},
    {0, 1, 0, ItemLetter, efo_after_font, " C24", " C24 "},
    {8, 1, 0, ItemLetter, efo_after_font, " C24I", " C24I "},
    {16, 1, 0, ItemLetter, efo_after_font, " P24", " P24 "},
    {24, 1, 0, ItemLetter, efo_after_font, " P24I", " P24I "},
    {32, 1, 0, ItemLetter, efo_after_font, " M24", " M24 "},
    {40, 1, 0, ItemLetter, efo_after_font, " M24I", " M24I "},
    {48, 1, 0, ItemLetter, efo_after_font, " M18", " M18 "},
    {56, 1, 0, ItemLetter, efo_after_font, " M18I", " M18I "},
    {64, 1, 0, ItemLetter, efo_after_font, " S24", " S24 "},
    {70, 1, 0, ItemLetter, efo_after_font, " SYMBOL", " SYMBOL "},
    {0, 2, 0, ItemLetter, efo_after_font, " C40", " C40 "},
    {8, 2, 0, ItemLetter, efo_after_font, " C40I", " C40I "},
    {16, 2, 0, ItemLetter, efo_after_font, " P40", " P40 "},
    {24, 2, 0, ItemLetter, efo_after_font, " P40I", " P40I "},
    {32, 2, 0, ItemLetter, efo_after_font, " M40", " M40 "},
    {40, 2, 0, ItemLetter, efo_after_font, " M40I", " M40I "},
    {48, 2, 0, ItemLetter, efo_after_font, " M75", " M75 "},
    {56, 2, 0, ItemLetter, efo_after_font, " M75I", " M75I "},
    {64, 2, 0, ItemLetter, efo_after_font, " S40", " S40 "},
    {0, 3, 0, ItemLetter, efo_after_font, " C60", " C60 "},
    {8, 3, 0, ItemLetter, efo_after_font, " C60I", " C60I "},
    {16, 3, 0, ItemLetter, efo_after_font, " P60", " P60 "},
    {24, 3, 0, ItemLetter, efo_after_font, " P60I", " P60I "},
    {32, 3, 0, ItemLetter, efo_after_font, " M60", " M60 "},
    {40, 3, 0, ItemLetter, efo_after_font, " M60I", " M60I "},
    {64, 3, 0, ItemLetter, efo_after_font, " S60", " S60 "},
    CUSTOM_LEGENDS,
};
// Skips the exit item and shares the rest of the array with its terminator, so the exit must stay
// the first element and the " Fonts " label the second. Each font leads to efo_after_font, so
// several can be gathered: C24, P40I, exit gives ".font C24 P40I". ef5 stands earlier in this file
// and copies this pointer; that works because the initializer is a constant address, set before
// any run-time initialization. A value computed at run time would leave ef5 with null.
extern const MenuItem* const efo = efo_after_font + 1;

// The table holds the address of font_list_text, so refilling the buffer changes the menu without
// touching the table; prepare_menu_texts must run for F5 first. The number to type is the place in
// that list: with " 1=C24 2=P40I " shown, 2 gives "\F2" and selects P40I.
const MenuItem efval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Change Font within Line "},
    {0, 1, 0, ItemLabel, nullptr, nullptr, font_list_text},
    {0, 2, 0, ItemLetter, nullptr, "#", " Font number is:  "},
    CUSTOM_LEGENDS,
};

// Box and Hue have a null action because their sub-menus supply whole commands of different kinds.
// The other items add either a dot command, with a space for what follows, or a backslash code.
// The backslash must be doubled in the source; "\U" alone would start a universal character name.
// Several items share a first letter, such as Bullet, Box and Block, so a letter does not always
// name one item.
const MenuItem ef6[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Choose Emphasis Technique "},
    {0, 1, 0, ItemLetter, ebuval, ".bullet ", " Bullet item "},
    {15, 1, 0, ItemLetter, nullptr, "\\U", " Underline text (on/off) "},
    {40, 1, 0, ItemLetter, nullptr, "\\V", " Visible column "},
    {65, 1, 0, ItemLetter, edval, "\\S", " Shading "},
    {0, 2, 0, ItemLetter, eboval, nullptr, " Box "},
    {15, 2, 0, ItemLetter, elival, ".rule ", " Horizontal rule "},
    {40, 2, 0, ItemLetter, nullptr, "\\C", " Column "},
    {65, 2, 0, ItemLetter, ehue, nullptr, " Hue "},
    {0, 3, 0, ItemLetter, eblval, ".block ", " Block center "},
    {15, 3, 0, ItemLetter, nullptr, "\\R", " Vertical rule "},
    {40, 3, 0, ItemLetter, edepar, ".define ", " Define box/rule values "},
    CUSTOM_LEGENDS,
};

// The plain start has neither action nor sub-menu: it ends the selection and leaves ".bullet "
// from ef6 as it is. The end item turns it into ".bullet end", and the special symbol adds its
// values in ebusym.
const MenuItem ebuval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Make Bullet List Item "},
    {0, 1, 0, ItemLetter, nullptr, nullptr, " Start bullet item "},
    {35, 1, 0, ItemLetter, ebusym, nullptr, " Start item using special bullet symbol "},
    {0, 2, 0, ItemLetter, nullptr, "end", " End bullet item "},
    CUSTOM_LEGENDS,
};

// One field takes both values, so the user types the space between them: "* 2" gives ".bullet *
// 2".
const MenuItem ebusym[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Choose Special Bullet Symbol for Item "},
    {0, 1, 0, ItemLetter, nullptr, "#", " Symbol character and font number (separated by space) are    "},
    CUSTOM_LEGENDS,
};

// The digit goes straight behind "\S" from ef6, so 4 gives "\S4" for reverse. qdval asks the same
// in section mode.
const MenuItem edval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Choose the Shading. 0=background  1 or 2=halftones  3=normal  4=reverse "},
    {0, 1, 0, ItemLetter, nullptr, "#", " Shading is:  "},
    CUSTOM_LEGENDS,
};

// Nothing has been added on the way here, so each action is a complete command or the start of
// one. ".box" without a space is the fitted box; ".box " with a space waits for the values from
// ebopar.
const MenuItem eboval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Draw a Box "},
    {0, 1, 0, ItemLetter, nullptr, ".box", " Start fitted box "},
    {40, 1, 0, ItemLetter, ebopar, ".box ", " Start your own box "},
    {0, 2, 0, ItemLetter, nullptr, ".box end", " End box "},
    CUSTOM_LEGENDS,
};

const MenuItem ebopar[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Type F for fit box to text, M for draw to margin. "},
    {0, 1, 0, ItemLabel, nullptr, nullptr, " Then specify vertical line thickness, horizontal line thickness, "},
    {0, 2, 0, ItemLabel, nullptr, nullptr, " space around vertical line, space below horizontal line. "},
    {0, 3, 0, ItemLetter, nullptr, "#", " Box values (separated by spaces) are:                               "},
    CUSTOM_LEGENDS,
};

// The order differs from the box values: the two ends come first, then thickness and space. "0 600
// 3 10" gives ".rule 0 600 3 10".
const MenuItem elival[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Specify left end, right end, rule thickness, space below rule. "},
    {0, 1, 0, ItemLetter, nullptr, "#", " Rule values (separated by spaces) are:                               "},
    CUSTOM_LEGENDS,
};

// One item starts a dot command that takes three hues, the other an in-line code that takes one;
// the selection is still empty on arrival.
const MenuItem ehue[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Hue Selection Commands "},
    {0, 1, 0, ItemLetter, ehudt, ".hue ", " Choose hue "},
    {40, 1, 0, ItemLetter, ehval, "\\H", " Change hue within line "},
    CUSTOM_LEGENDS,
};

// The three values go in the order of the title, the same order in which prepare_menu_texts writes
// the defaults on row 2. "7 4 0" gives ".hue 7 4 0": white on a blue box fill and a black
// background. The defaults are filled in for F6 before the menu is run.
const MenuItem ehudt[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Choose hue for foreground, box fill, and background "},
    {0, 1, 0, ItemLabel, nullptr, nullptr, " 0=black 1=red 2=green 3=yellow 4=blue 5=magenta 6=cyan 7=white 8=neutral "},
    {0, 2, 0, ItemLabel, nullptr, nullptr, default_hues_text},
    {0, 3, 0, ItemLetter, nullptr, "#", " Hue values (separated by spaces) are:      "},
    CUSTOM_LEGENDS,
};

// The current hue is listed before the field but shown to the right of it, since column and row
// decide the place and not the order in the array. Its digit comes from
// page_measure_values.current_hue, so it is as fresh as the last measure_page run.
const MenuItem ehval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " 0=black 1=red 2=green 3=yellow 4=blue 5=magenta 6=cyan 7=white ?=current "},
    {40, 1, 0, ItemLabel, nullptr, nullptr, current_hue_text},
    {0, 1, 0, ItemLetter, nullptr, "#", " Hue is:  "},
    CUSTOM_LEGENDS,
};

// Works like ebuval: the start item adds nothing to ".block ", the end item makes it ".block end".
const MenuItem eblval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Center This Block of Text Between Margins"},
    {0, 1, 0, ItemLetter, nullptr, nullptr, " Start of block center "},
    {30, 1, 0, ItemLetter, nullptr, "end", " End of block center "},
    CUSTOM_LEGENDS,
};

// Takes the four line values of a box without the leading F or M, as in ".define 2 2 10 6".
// measure_page uses them for rules and for the lines outside any box.
const MenuItem edepar[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Define Box/Rule Values "},
    {0, 1, 0, ItemLabel, nullptr, nullptr, " Specify vertical line thickness, horizontal line thickness, "},
    {0, 2, 0, ItemLabel, nullptr, nullptr, " space around vertical line, space below horizontal line. "},
    {0, 3, 0, ItemLetter, nullptr, "#", " Values (separated by spaces) are:                             "},
    CUSTOM_LEGENDS,
};

// Down and Up share evsval and differ just in the command put in front of it. The elastic items
// look alike but one adds a dot command between lines, the other the code "\E" within a line.
const MenuItem ef7[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Special Positioning Commands "},
    {0, 1, 0, ItemLetter, evsval, ".down ", " Down "},
    {25, 1, 0, ItemLetter, nullptr, ".elastic ", " Elastic space between lines "},
    {55, 1, 0, ItemLetter, nullptr, "\\B", " Backspace "},
    {0, 2, 0, ItemLetter, evsval, ".up ", " Up "},
    {25, 2, 0, ItemLetter, nullptr, "\\E", " Elastic space within line "},
    {55, 2, 0, ItemLetter, nullptr, "\\A", " Adjust spacing (on/off) "},
    {0, 3, 0, ItemLetter, egoval, ".goto ", " Goto "},
    CUSTOM_LEGENDS,
};

// Serves both directions, so its wording must fit both: 50 gives ".down 50" or ".up 50" depending
// on the item chosen in ef7.
const MenuItem evsval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Specify Amount to Move "},
    {0, 1, 0, ItemLetter, nullptr, "#", " Amount to move is:        "},
    CUSTOM_LEGENDS,
};

// Horizontal comes first: "100 200" gives ".goto 100 200", with x 100 and y 200.
const MenuItem egoval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Go to a Specified Position on Page "},
    {0, 1, 0, ItemLetter, nullptr, "#", " Horizontal and vertical positions (separated by spaces) are:               "},
    CUSTOM_LEGENDS,
};

// The four alignment items end the selection at once; those on row 2 go on to a value field.
// "Delete page" adds "!r", which is not a dot command.
const MenuItem ef8[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Page Layout Commands "},
    {0, 1, 0, ItemLetter, nullptr, ".left ", " Left alignment "},
    {20, 1, 0, ItemLetter, nullptr, ".right ", " Right alignment "},
    {40, 1, 0, ItemLetter, nullptr, ".center ", " Center "},
    {58, 1, 0, ItemLetter, nullptr, ".full ", " Full justification "},
    {0, 2, 0, ItemLetter, epaval, ".page ", " Start new page "},
    {20, 2, 0, ItemLetter, etaval, ".tab ", " Tabs "},
    {40, 2, 0, ItemLetter, emaval, ".margins ", " Margins "},
    {58, 2, 0, ItemLetter, espval, ".spacing ", " Spacing "},
    {0, 3, 0, ItemLetter, nullptr, "!r", " Delete page "},
    CUSTOM_LEGENDS,
};

// The field may be left empty, as the title says, and the configured page values then apply. In
// the title a space follows the last hex escape; a hex digit typed there instead would be read as
// part of the escape.
const MenuItem epaval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Start New Page. (\x11\xC4\xD9 for default page values)"},
    {0, 1, 0, ItemLabel, nullptr, nullptr, " To override configured page values enter values for page. "},
    {0, 2, 0, ItemLabel, nullptr, nullptr, " Specify top margin, bottom margin, page width, and page length. "},
    {0, 3, 0, ItemLetter, nullptr, "#", " Page values (separated by spaces) are:                               "},
    CUSTOM_LEGENDS,
};

// Any number of stops can go in the one field: "100 200 300" gives ".tab 100 200 300".
const MenuItem etaval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Set Tab Stops "},
    {0, 1, 0, ItemLabel, nullptr, nullptr, " (separated by spaces) "},
    {0, 2, 0, ItemLetter, nullptr, "#", " Tab stops are:                                                       "},
    CUSTOM_LEGENDS,
};

// Left margin first, then right, as in ".margins 50 550".
const MenuItem emaval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Set Left and Right Margins "},
    {0, 1, 0, ItemLetter, nullptr, "#", " Margins (separated by spaces) are:                 "},
    CUSTOM_LEGENDS,
};

// The amount is added to the height of each line of text, which is how measure_page applies it, so
// it adjusts the spacing and does not replace it.
const MenuItem espval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Increase or Decrease Spacing Between Lines "},
    {0, 1, 0, ItemLetter, nullptr, "#", " Spacing adjustment is:        "},
    CUSTOM_LEGENDS,
};

// ".page screen" is complete as it stands. ".scroll " is the start of a command that three menus
// in a row, escpg, esctyp and escval, build up.
const MenuItem ef9[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Screen Commands "},
    {0, 1, 0, ItemLetter, nullptr, ".page screen", " New screen page "},
    {20, 1, 0, ItemLetter, ewaval, ".wait ", " Wait "},
    {40, 1, 0, ItemLetter, escpg, ".scroll ", " Scroll "},
    {0, 2, 0, ItemLetter, nullptr, ".reverse ", " Reverse screen "},
    {20, 2, 0, ItemLetter, nullptr, ".exit ", " Exit screen show "},
    CUSTOM_LEGENDS,
};

// 5 gives ".wait 5"; the unit is seconds.
const MenuItem ewaval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Specify Time to Wait "},
    {0, 1, 0, ItemLetter, nullptr, "#", " Time to wait (in seconds) is:     "},
    CUSTOM_LEGENDS,
};

// First of the three scroll steps. Each letter carries its own trailing space, which separates it
// from the next step.
const MenuItem escpg[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Set Scrolling Action at End of Page "},
    {0, 1, 0, ItemLetter, esctyp, "c ", " Clear screen at page end "},
    {40, 1, 0, ItemLetter, esctyp, "n ", " Don't clear screen at page end "},
    CUSTOM_LEGENDS,
};

// Second step: both items lead to escval, so a step size is asked for in either case.
const MenuItem esctyp[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Set Smooth or Abrupt Scrolling "},
    {0, 1, 0, ItemLetter, escval, "s ", " Smooth scrolling "},
    {20, 1, 0, ItemLetter, escval, "a ", " Abrupt scrolling "},
    CUSTOM_LEGENDS,
};

// Last step: clear, smooth and 20 give ".scroll c s 20". The range of 1 to 200 is label text; the
// table itself holds no bounds.
const MenuItem escval[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Set Scroll Step Size "},
    {0, 1, 0, ItemLabel, nullptr, nullptr, " Specify value from 1 to 200 "},
    {0, 2, 0, ItemLetter, nullptr, "#", " Scroll step size is:    "},
    CUSTOM_LEGENDS,
};

// The number in a code belongs to the option and not to its place in the menu: qf10 uses the same
// seven codes in another order. Renumbering one table means renumbering the other.
const MenuItem ef10[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Set Options "},
    {0, 1, 0, ItemLetter, nullptr, "!1", " Count in dots "},
    {25, 1, 0, ItemLetter, nullptr, "!2", " Count in inches "},
    {50, 1, 0, ItemLetter, nullptr, "!3", " Count in millimeters "},
    {0, 2, 0, ItemLetter, nullptr, "!4", " Counting off "},
    {25, 2, 0, ItemLetter, nullptr, "!5", " Memory limits "},
    {0, 3, 0, ItemLetter, nullptr, "!6", " Warning beep only "},
    {25, 3, 0, ItemLetter, nullptr, "!7", " Warning with message "},
    CUSTOM_LEGENDS,
};

// No item in these tables leads here, since the Esc item of etop has a null sub-menu; the menu has
// to be run by itself. Saving adds "s" or "f" and goes on to the file name, while "c" and "x" are
// whole answers.
const MenuItem eexit[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Save Files and/or Exit from Custom Editor "},
    {0, 1, 0, ItemLetter, esave, "s", " Save file and exit "},
    {40, 1, 0, ItemLetter, esave, "f", " Save file and continue editing "},
    {0, 2, 0, ItemLetter, nullptr, "c", " Continue editing without saving file "},
    {40, 2, 0, ItemLetter, nullptr, "x", " Exit without saving changes to file "},
    CUSTOM_LEGENDS,
};

// The file name stands at column 20 because the label before it is exactly 20 characters wide.
// Both are buffers, so they must be up to date before the menu is shown.
const MenuItem esave[] = {
    {0, 0, 0, ItemLabel, nullptr, nullptr, " Save File "},
    {0, 1, 0, ItemLabel, nullptr, nullptr, current_file_label},
    {20, 1, 0, ItemLabel, nullptr, nullptr, current_file_name_text},
    {0, 2, 0, ItemLetter, nullptr, "*", " Save file name is:                               "},
    {0, 3, 0, ItemLabel, nullptr, nullptr, " \x11\xC4\xD9 for current file name "},
    CUSTOM_LEGENDS,
};
// clang-format on

}  // namespace lf
