// lfprint: prints, verifies, lists or shows one presentation.
#include "print/run_loop.h"

int main(int argc, char** argv) { return lf::run_print(argc, argv); }
