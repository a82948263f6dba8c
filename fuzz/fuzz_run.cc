#include "fuzz/fuzz_run.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "compose/printer_table.h"
#include "compose/run_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics_presenter.h"
#include "platform/key_source.h"
#include "platform/keyboard.h"
#include "platform/printer_device.h"
#include "platform/video.h"
#include "print/run_loop.h"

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

// What one input may make is bounded by the Esc a watcher would press: the
// key stream has ended, as with piped input, so waits go on at once; but
// after LookLimit looks at the keyboard (lfprint looks once a band and once
// a scroll step) one Esc comes, which ends the run the way it ends a long
// print or show. Then the stream is at its end again for good: a typed line
// (.ke), which takes no Esc, ends as it does when piped keys run out, where
// an Esc for ever would keep it waiting. A page of 792 rows is 99 bands on
// an 8-pin printer, so two pages of ordinary length are drawn whole.
class WatchedKeys : public KeySource {
 public:
  WatchedKeys() {
    pending_key = 0;
    set_key_source(this);
  }
  ~WatchedKeys() override {
    set_key_source(nullptr);
    pending_key = 0;
  }
  int next_key(int) override { return ++looks == LookLimit + 1 ? KeyEsc : KeyEnd; }
  // Ended but while the Esc is due.
  bool ended() const override { return looks != LookLimit; }

 private:
  static constexpr int LookLimit = 250;
  int looks = 0;
};

// The screen of a show or a preview, which keeps nothing. A show scrolls its
// page a dot row at a time, each step a frame that moves the whole screen
// (the dearest thing a show does); past ScrollStepLimit steps the screen
// gives the watcher's Esc as a window would.
class BoundedScreen : public GraphicsPresenter {
 public:
  BoundedScreen() {
    set_graphics_presenter(this);
    set_display_adapter(CgaAdapter);
    std::memset(display_memory(), 0, DisplayMemorySize);
  }
  ~BoundedScreen() override { set_graphics_presenter(nullptr); }
  void open(int) override {}
  void close() override {}
  void present(const uint8_t*, int, PresentReason reason) override {
    if (reason == PresentReason::ScrollStep) ++scroll_steps;
  }
  bool gives_keys() const override { return scroll_steps > ScrollStepLimit; }
  int poll_key() override { return scroll_steps > ScrollStepLimit ? KeyEsc : KeyNone; }
  void tone(int, int) override {}

 private:
  static constexpr int ScrollStepLimit = 40;
  int scroll_steps = 0;
};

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
  host_files_changed();  // as a user would change them between two runs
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
  WatchedKeys keys;
  BoundedScreen screen;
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
