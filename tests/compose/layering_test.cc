// Each layer includes only the layers below it, and only platform/ includes
// host headers: platform <- compose <- screen <- print, and edit over
// screen and compose; the tools over compose and platform (lfhelpidx reads
// the editor's help tables; lffont and lfpif use the font and image
// libraries they are made of).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lf {
namespace {

using std::filesystem::path;

// Headers of the host that only platform/ may include.
constexpr const char* HostHeaders[] = {"<unistd.h>", "<fcntl.h>", "<sys/",     "<dirent.h>", "<termios.h>",
                                       "<SDL",       "<curses",   "<ncurses",  "<cairo",     "<png.h>",
                                       "<sixel",     "<ft2build", "<freetype", "<poll.h>",   "<signal.h>"};
constexpr const char* Layers[] = {"platform", "compose", "screen", "print", "edit", "tools"};

struct LayerRule {
  const char* folder;
  std::vector<std::string> may_include;   // the layers besides its own
  std::vector<std::string> host_allowed;  // host headers it may include
  const char* only_in = nullptr;          // a layer of may_include used by this subfolder alone
  const char* only_layer = nullptr;
};

// Every #include line of `file` that breaks the rule.
std::vector<std::string> broken_includes(const path& file, const LayerRule& rule) {
  std::vector<std::string> found;
  std::ifstream in(file);
  std::string line;
  const std::string where = file.string();
  while (std::getline(in, line)) {
    if (line.rfind("#include", 0) != 0) continue;
    for (const char* layer : Layers) {
      const std::string quoted = std::string("\"") + layer + "/";
      if (line.find(quoted) == std::string::npos || layer == std::string(rule.folder)) continue;
      bool allowed = false;
      for (const std::string& l : rule.may_include) allowed = allowed || l == layer;
      if (allowed && rule.only_layer && layer == std::string(rule.only_layer))
        allowed = where.find(std::string("/") + rule.only_in + "/") != std::string::npos;
      if (!allowed) found.push_back(where + ": " + line);
    }
    if (std::string(rule.folder) == "platform") continue;
    for (const char* host : HostHeaders) {
      if (line.find(host) == std::string::npos) continue;
      bool allowed = false;
      for (const std::string& h : rule.host_allowed) allowed = allowed || h == host;
      if (!allowed) found.push_back(where + ": " + line);
    }
  }
  return found;
}

TEST(Layering, EveryLayerIncludesOnlyTheLayersBelowIt) {
  const LayerRule rules[] = {
      {"platform", {}, {}},
      {"compose", {"platform"}, {}},
      {"screen", {"compose", "platform"}, {}},
      {"print", {"screen", "compose", "platform"}, {}},
      {"edit", {"screen", "compose", "platform"}, {}},
      {"tools", {"edit", "compose", "platform"}, {"<png.h>", "<ft2build"}, "lfhelpidx", "edit"},
  };
  const path root = path(LUMAFOIL_TEST_DATA) / ".." / "..";
  for (const LayerRule& rule : rules) {
    SCOPED_TRACE(rule.folder);
    int files = 0;
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / rule.folder)) {
      const path& p = entry.path();
      if (p.extension() != ".cc" && p.extension() != ".h") continue;
      ++files;
      for (const std::string& f : broken_includes(p, rule)) found.push_back(f);
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
  }
}

}  // namespace
}  // namespace lf
