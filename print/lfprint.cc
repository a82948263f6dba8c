// lfprint: prints, verifies, lists or shows one presentation.
#include <cstdio>

#include "platform/program_info.h"
#include "print/run_loop.h"

namespace {

constexpr const char* Usage =
    "usage: lfprint NAME [/OPTION ...]\n"
    "Prints NAME.pre on the printer of lfconf.dat; LUMAFOIL_PRINTER names a device,\n"
    "a file or a |command for the printer's bytes. Options (short forms after them):\n"
    "  /output:FILE  /o:  write the printer's bytes into FILE.pif\n"
    "  /output       /o   verify: compose every page and count its errors\n"
    "  /list         /l   print the text of the pages as plain lines\n"
    "  /screen       /sc  a screen show; with /preview (/pr) each page in a frame\n"
    "  /page:N[:M]   /p:  pages N to M only\n"
    "  /copies:N     /c:  N copies\n"
    "  /serial:N     /s:  the first serial number\n"
    "  /single       /si  wait for a key after each page\n"
    "  /lock         /lo  Esc ends only the waits for a key\n"
    "Esc ends a run. lfprint --version prints the version; man lfprint tells more.\n";

}  // namespace

int main(int argc, char** argv) {
  // Only as the sole argument: anything else is a presentation's name and
  // its options, as always.
  lf::ignore_broken_pipes();
  if (lf::answer_help_or_version(argc, argv, "lfprint", Usage)) return 0;
  return lf::run_print(argc, argv);
}
