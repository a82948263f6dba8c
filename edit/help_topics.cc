// The help topic tables: each menu with the key of its topic in the help
// text. The place of a menu in its table decides its topic, so the two font
// menus of custom mode take two places with the same key.
#include "edit/editor_state.h"
#include "edit/menus.h"

namespace lf {

const HelpTopic SectionHelpTopics[] = {
    {qtop, "qtop"},   {qf3, "qf3"},     {qtem, "qtem"},   {qappf, "qappf"},   {qf4, "qf4"}, {qf5, "qf5"},
    {qfval, "qfval"}, {qf6, "qf6"},     {qdval, "qdval"}, {qhval, "qhval"},   {qf7, "qf7"}, {qf8, "qf8"},
    {qf10, "qf10"},   {qexit, "qexit"}, {qsave, "qsave"}, {nullptr, nullptr},
};

const HelpTopic CustomHelpTopics[] = {
    {etop, "etop"},          {ef3, "ef3"},       {etem, "etem"},     {eappf, "eappf"},   {egetf, "egetf"},
    {einval, "einval"},      {ef4, "ef4"},       {eseval, "eseval"}, {ef5, "ef5"},       {efo, "efo"},
    {efo_after_font, "efo"}, {efval, "efval"},   {ef6, "ef6"},       {ebuval, "ebuval"}, {ebusym, "ebusym"},
    {edval, "edval"},        {ehue, "ehue"},     {ehudt, "ehudt"},   {ehval, "ehval"},   {eboval, "eboval"},
    {ebopar, "ebopar"},      {edepar, "edepar"}, {elival, "elival"}, {eblval, "eblval"}, {ef7, "ef7"},
    {evsval, "evsval"},      {egoval, "egoval"}, {ef8, "ef8"},       {epaval, "epaval"}, {etaval, "etaval"},
    {emaval, "emaval"},      {espval, "espval"}, {ef9, "ef9"},       {ewaval, "ewaval"}, {escpg, "escpg"},
    {escval, "escval"},      {esctyp, "esctyp"}, {ef10, "ef10"},     {eexit, "eexit"},   {esave, "esave"},
    {nullptr, nullptr},
};

const HelpTopic* help_topic_table() {
  return editor_state.mode == EditMode::section ? SectionHelpTopics : CustomHelpTopics;
}

int help_topic_place(const MenuItem* menu) {
  const HelpTopic* table = help_topic_table();
  for (int i = 0; table[i].menu; ++i)
    if (table[i].menu == menu) return i;
  return -1;
}

const char* help_topic_key(const MenuItem* menu) {
  int place = help_topic_place(menu);
  return place < 0 ? nullptr : help_topic_table()[place].key;
}

}  // namespace lf
