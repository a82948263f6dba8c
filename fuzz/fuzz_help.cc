// libFuzzer entry: see fuzz_inputs.h for what the bytes mean.
#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  lf::fuzz::help_input(data, size);
  return 0;
}
