// The menu tables of both modes. Section mode: top bar qtop; custom mode
// (the "Custom Editor"): top bar etop. Each menu is an array of items ended
// by an item whose text is null.
#pragma once
#include "edit/menu_engine.h"

namespace lf {

// Section mode.
extern const MenuItem qtop[], qf3[], qtem[], qappf[], qf4[], qf5[], qfval[], qf6[], qdval[], qhval[], qf7[], qf8[],
    qf10[], qexit[], qsave[];
// Custom mode. efo_after_font is the font menu once a font was chosen: the
// same items behind an "Exit from font selection"; efo is those items alone.
extern const MenuItem etop[], ef3[], etem[], eappf[], egetf[], einval[], ef4[], eseval[], ef5[], efo_after_font[],
    efval[], ef6[], ebuval[], ebusym[], edval[], eboval[], ebopar[], elival[], ehue[], ehudt[], ehval[], eblval[],
    edepar[], ef7[], evsval[], egoval[], ef8[], epaval[], etaval[], emaval[], espval[], ef9[], ewaval[], escpg[],
    esctyp[], escval[], ef10[], eexit[], esave[];
extern const MenuItem* const efo;

// The save dialog's copy of file_name, shown in qsave and esave (30
// characters at most; blank when there is no name).
extern char current_file_name_text[31];
// The " Current file name: " label, blanked when there is no file name.
extern char current_file_label[21];

// Texts the menus show from buffers, filled by prepare_menu_texts: the fonts
// of the cursor line (F5), the configured default hues and the hue in force
// at the cursor line (F6).
extern char font_list_text[80];
extern char default_hues_text[40];
extern char current_hue_text[40];

// Fills the buffers the menu of function key `key` shows (F5, F6).
void prepare_menu_texts(int key);

// The help topic of a menu: its place in the mode's topic table and its key
// ("qf3", "efo", ...); -1 and null for a menu the table does not hold.
struct HelpTopic {
  const MenuItem* menu;
  const char* key;
};
// Ended by a null menu.
extern const HelpTopic SectionHelpTopics[];
extern const HelpTopic CustomHelpTopics[];
// The table of the editor's mode.
const HelpTopic* help_topic_table();
int help_topic_place(const MenuItem* menu);
const char* help_topic_key(const MenuItem* menu);

}  // namespace lf
