// The set of fonts Lumafoil ships: the 26 fonts of the editor's font menu,
// built from the URW base 35 outline fonts, one set per printer resolution.
// A name is a physical size: the number is the cell height in rows at 72
// rows per inch (C40 is 40/72 inch tall on every printer).
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "compose/outline_record.h"

namespace lf {

struct ShippedFont {
  const char* name;    // file name without extension
  const char* source;  // URW Type 1 font, without ".t1"
  int size;            // cell rows at 72 rows per inch
  bool font_map;       // codes by the font's own encoding (the symbols)
};

// In the order of the font menu's rows.
extern const ShippedFont ShippedFontTable[26];

// The URW fonts of Debian's fonts-urw-base35.
constexpr const char* DefaultUrwFolder = UrwBase35Folder;

struct Resolution {
  int dpi_x = 0, dpi_y = 0;  // dots per inch across and down
};

// The folder of a resolution's set: "160x72".
std::string set_folder_name(Resolution r);

// Builds every shipped font for each resolution from the Type 1 fonts (and
// their AFM metrics) in `urw_folder` into `folder`/ACROSSxDOWN, the fonts
// and sets side by side on the machine's processors. Each set is built in a
// folder beside its own and put in its place only when every font of every
// set was built; files of an old set folder that are not its fonts are kept.
// One report line per set goes to `out`. False with the first failure in
// `error`: then no folder is left that was not there, and the old sets are
// as they were.
bool build_shipped_sets(const std::vector<Resolution>& sets, const std::string& urw_folder, const std::string& folder,
                        std::ostream& out, std::string& error);

}  // namespace lf
