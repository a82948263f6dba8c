#include "fuzz/fuzz_run.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "compose/printer_table.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/printer_device.h"
#include "print/run_loop.h"
#include "tests/support/memory_display.h"
#include "tests/support/scripted_keys.h"

namespace lf::fuzz {

namespace {

// Drops what lfprint says, or with LUMAFOIL_FUZZ_ECHO set shows it on
// standard error (to see why a run stopped).
class QuietConsole : public Console {
 public:
  void write(std::string_view text, int) override {
    if (echo) std::fwrite(text.data(), 1, text.size(), stderr);
  }
  bool echo = std::getenv("LUMAFOIL_FUZZ_ECHO") != nullptr;
};

// Time passes only by the program's own pauses, so a long timed wait costs
// nothing.
class StillClock : public Clock {
 public:
  int32_t hundredths_since_midnight() override { return now; }
  uint32_t ticks() override { return static_cast<uint32_t>(now * 182 / 1000); }
  void pause(int hundredths) override { now = (now + hundredths) % 8640000; }
  int32_t now = 12 * 360000;
};

// Keeps the first bytes only: a hostile page may print a great deal, and
// what matters here is that the run gets through it.
class BoundedPrinter : public PrinterDevice {
 public:
  bool put(uint8_t byte) override {
    if (bytes.size() < Limit) bytes += static_cast<char>(byte);
    return true;
  }
  std::size_t write(const uint8_t* data, std::size_t count) override {
    bytes.append(reinterpret_cast<const char*>(data), std::min(count, Limit - std::min(Limit, bytes.size())));
    return count;
  }
  bool close() override { return true; }
  std::string name() const override { return "prn"; }
  static constexpr std::size_t Limit = 1 << 20;
  std::string bytes;
};

BoundedPrinter printer;

}  // namespace

// The folder lives as long as the process and is removed at its exit. It is
// made in memory (/dev/shm) where there is one: every input rewrites the
// presentation and the configuration, and a disk file system pays for each
// rewrite of a file with a write-back.
class WorkFolder {
 public:
  WorkFolder() {
    char in_memory[] = "/dev/shm/lumafoil-fuzz-XXXXXX";
    char on_disk[] = "/tmp/lumafoil-fuzz-XXXXXX";
    const char* made = ::mkdtemp(in_memory);
    if (!made) made = ::mkdtemp(on_disk);
    if (!made) std::abort();
    path = made;
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

const std::string& work_folder() {
  static const WorkFolder folder;
  return folder.path;
}

void write_file(const std::string& name, const uint8_t* bytes, std::size_t size) {
  std::FILE* f = std::fopen((work_folder() + "/" + name).c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(bytes, 1, size, f) != size) std::abort();
  std::fclose(f);
}

void write_file(const std::string& name, const std::string& bytes) {
  write_file(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

const std::vector<int>& printer_models() {
  static const std::vector<int> models = [] {
    std::vector<int> m;
    for (int n = 0; n < 100; ++n)
      if (find_printer_model(n)) m.push_back(n);
    return m;
  }();
  return models;
}

int run_lfprint(const std::vector<std::string>& args) {
  // The run sees the work folder as its current directory and only the
  // build's fonts on the search path; the caller's settings come back after.
  char cwd[4096];
  std::string old_cwd = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  const char* append = std::getenv("LUMAFOIL_APPEND");
  std::string old_append = append ? append : "";
  if (::chdir(work_folder().c_str()) != 0) std::abort();
  ::setenv("LUMAFOIL_APPEND", LUMAFOIL_FONT_DIR, 1);
  QuietConsole quiet;
  set_console(&quiet);
  StillClock clock;
  set_clock(&clock);
  test::ScriptedKeys keys;
  test::MemoryDisplay display;
  printer.bytes.clear();
  set_printer_device(&printer);
  std::vector<const char*> argv = {"lfprint"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  int status = run_print(static_cast<int>(argv.size()), argv.data());
  set_printer_device(nullptr);
  set_clock(nullptr);
  set_console(nullptr);
  if (append)
    ::setenv("LUMAFOIL_APPEND", old_append.c_str(), 1);
  else
    ::unsetenv("LUMAFOIL_APPEND");
  if (::chdir(old_cwd.c_str()) != 0) std::abort();
  return status;
}

const std::string& printed() { return printer.bytes; }

void in_work_folder(void (*body)(void* context), void* context) {
  char cwd[4096];
  std::string old_cwd = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  if (::chdir(work_folder().c_str()) != 0) std::abort();
  body(context);
  if (::chdir(old_cwd.c_str()) != 0) std::abort();
}

}  // namespace lf::fuzz
