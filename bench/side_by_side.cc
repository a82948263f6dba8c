// Whole programs side by side: lfprint printing the shipped 100-page deck
// for model 1 into a print image, what a user would run instead (the speed
// anchor's Ghostscript deck on its 9-pin device, when gs and the deck are
// there), and merely writing lfprint's image into a file with dd, the
// floor. Then the same deck as a vector PDF (model 28) beside groff -Tpdf
// setting the same text (bench/deck100.tr), when groff is there. Each round
// starts every program once, in turn, so that a busy machine slows them all
// alike; the medians and their ratios are printed.
//
//   lumafoil_side_by_side [ROUNDS] [ANCHOR.ps]
//
// ANCHOR.ps defaults to $LUMAFOIL_ANCHOR, else the anchor deck kept in
// bench/ (deck100.ps); without gs on the PATH Ghostscript is left out.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Program {
  std::string label;
  std::vector<std::string> argv;
  std::vector<double> ms;
  std::string folder = {};  // where it runs, when not the deck's folder
};

// The program's full path from PATH, or empty.
std::string on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t colon = dirs.find(':', start);
    std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return {};
}

// Runs the program once with its standard streams on /dev/null; returns the
// elapsed milliseconds from the start to the end of the process, or -1
// when it could not be started or did not end well.
double run_once(const Program& p) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {0, 1, 2})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  if (!p.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, p.folder.c_str());
  std::vector<char*> argv;
  for (const std::string& a : p.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
  std::string anchor = argc > 2                         ? argv[2]
                       : std::getenv("LUMAFOIL_ANCHOR") ? std::getenv("LUMAFOIL_ANCHOR")
                                                        : LUMAFOIL_BENCH_DIR "/deck100.ps";

  char tmpl[] = "/tmp/lumafoil-side-XXXXXX";
  if (!::mkdtemp(tmpl)) return 1;
  const std::string dir = tmpl;
  struct Remove {
    std::string dir;
    ~Remove() {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  } remove{dir};
  std::filesystem::copy_file(LUMAFOIL_EXAMPLES_DIR "/deck100.pre", dir + "/deck100.pre");
  std::ofstream(dir + "/lfconf.dat") << ".qq 1\n.qf c40\n.qd b\n";
  if (::chdir(dir.c_str()) != 0) return 1;
  ::setenv("LUMAFOIL_APPEND", LUMAFOIL_FONT_DIR, 1);

  std::vector<Program> programs;
  programs.push_back({"lfprint, deck100.pre, model 1", {LUMAFOIL_LFPRINT, "deck100", "/output:deck.pif"}, {}});
  // The floor needs lfprint's image: made once before the rounds.
  if (run_once(programs[0]) < 0) {
    std::fprintf(stderr, "lfprint did not print the deck\n");
    return 1;
  }
  const std::string dd = on_path("dd"), gs = on_path("gs");
  if (!anchor.empty() && !gs.empty() && std::filesystem::exists(anchor))
    programs.push_back(
        {"Ghostscript, the anchor deck, -sDEVICE=epson -r120x72",
         {gs, "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=epson", "-r120x72", "-sOutputFile=out.prn", anchor},
         {}});
  if (!dd.empty())
    programs.push_back({"dd of lfprint's image, bs=64k (the floor)", {dd, "if=deck.pif", "of=copy", "bs=64k"}, {}});
  // The PDF page printer in a folder of its own configuration.
  const std::string pdf_folder = dir + "/pdf";
  std::filesystem::create_directory(pdf_folder);
  std::filesystem::copy_file(LUMAFOIL_EXAMPLES_DIR "/deck100.pre", pdf_folder + "/deck100.pre");
  std::ofstream(pdf_folder + "/lfconf.dat") << ".qq 28\n";
  // As groff writes its PDF to standard output (/dev/null here), lfprint
  // sends its PDF to the printer, which is /dev/null; into a file it also
  // waits for the file to reach the disk before it is renamed into place.
  ::setenv("LUMAFOIL_PRINTER", "/dev/null", 1);
  const std::size_t pdf = programs.size();
  programs.push_back(
      {"lfprint, deck100.pre, model 28 (vector PDF) to the printer", {LUMAFOIL_LFPRINT, "deck100"}, {}, pdf_folder});
  programs.push_back(
      {"lfprint, the same into deck.pdf", {LUMAFOIL_LFPRINT, "deck100", "/output:deck"}, {}, pdf_folder});
  const std::string groff = on_path("groff");
  if (!groff.empty())
    programs.push_back({"groff -Tpdf, deck100.tr", {groff, "-Tpdf", LUMAFOIL_BENCH_DIR "/deck100.tr"}, {}});

  for (int round = -3; round < rounds; ++round)  // three rounds to warm the caches first
    for (Program& p : programs) {
      double ms = run_once(p);
      if (ms < 0) {
        std::fprintf(stderr, "%s failed\n", p.label.c_str());
        return 1;
      }
      if (round >= 0) p.ms.push_back(ms);
    }

  std::printf("%d rounds, median elapsed time of each process:\n", rounds);
  for (const Program& p : programs) std::printf("  %8.2f ms  %s\n", median(p.ms), p.label.c_str());
  const double lfprint = median(programs[0].ms), lfprint_pdf = median(programs[pdf].ms);
  for (const Program& p : programs) {
    if (&p == &programs[0]) continue;
    const double other = median(p.ms);
    if (p.argv[0] == gs) std::printf("lfprint is %.1f times faster than Ghostscript\n", other / lfprint);
    if (p.argv[0] == dd) std::printf("lfprint takes %.1f times the floor\n", lfprint / other);
    if (p.argv[0] == groff)
      std::printf("lfprint's PDF is %.1f times faster than groff -Tpdf (%.1f into a file)\n", other / lfprint_pdf,
                  other / median(programs[pdf + 1].ms));
  }
  std::error_code ec;
  std::printf("the deck's PDF: %ju bytes\n",
              static_cast<uintmax_t>(std::filesystem::file_size(pdf_folder + "/deck.pdf", ec)));
  return 0;
}
