// The composition library stands below both programs: none of its files
// includes a header of print/, screen/, edit/ or tools/, nor a host header
// (those are platform/'s), so either program can use it alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lf {
namespace {

using std::filesystem::path;

// Every #include line of the file that names a header it must not use.
std::vector<std::string> forbidden_includes(const path& file) {
  static const char* const Forbidden[] = {
      "\"print/",   "\"screen/", "\"edit/", "\"tools/",                         // the programs
      "<unistd.h>", "<fcntl.h>", "<sys/",   "<SDL",     "<curses", "<ncurses",  // the host
  };
  std::vector<std::string> found;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("#include", 0) != 0) continue;
    for (const char* f : Forbidden)
      if (line.find(f) != std::string::npos) found.push_back(file.filename().string() + ": " + line);
  }
  return found;
}

TEST(Layering, CompositionLibraryIncludesNoProgramAndNoHost) {
  const path compose = path(LUMAFOIL_TEST_DATA) / ".." / ".." / "compose";
  int files = 0;
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(compose)) {
    const path& p = entry.path();
    if (p.extension() != ".cc" && p.extension() != ".h") continue;
    ++files;
    for (const std::string& f : forbidden_includes(p)) found.push_back(f);
  }
  EXPECT_GT(files, 0) << compose;
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
}  // namespace lf
