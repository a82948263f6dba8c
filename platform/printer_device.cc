// The host printer: a device or file opened for writing at the first byte, by
// the one output rule (a device is written directly, a file replaced only
// when the run ends well), or a pipe into a shell command. Failures are
// reported, never hidden: a byte that cannot be sent makes put return false.
#include "platform/printer_device.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/files.h"
#include "platform/output_file.h"

namespace lf {
namespace {

constexpr const char* DefaultPrinter = "/dev/usb/lp0";

// What set_printer_command_setting gave, put in the environment a printer
// command starts with.
std::map<std::string, std::string> command_settings;

class HostPrinter : public PrinterDevice {
 public:
  ~HostPrinter() override { close(); }

  bool put(uint8_t byte) override { return write(&byte, 1) == 1; }

  // A command's pipe is written straight to its descriptor, without a stdio
  // buffer of its own: the output channel gathers the bytes, and the count a
  // refusal leaves is then exactly what the command took.
  std::size_t write(const uint8_t* bytes, std::size_t count) override {
    if (failed_) return 0;
    if (fd_ < 0 && !file_ && !open()) {
      failed_ = true;
      return 0;
    }
    if (file_) {
      // The output file takes all or nothing: after a refusal none counts.
      if (!file_->write(bytes, count)) {
        failed_ = true;
        return 0;
      }
      return count;
    }
    std::size_t sent = write_to_descriptor(fd_, bytes, count);
    if (sent < count) failed_ = true;
    return sent;
  }

  bool flush() override {
    if (file_ && !failed_ && !file_->flush()) failed_ = true;
    return !failed_;
  }

  bool close() override {
    if (file_) {
      const bool ok = !failed_ && file_->commit() == 0;
      file_.reset();
      if (!ok) failed_ = true;
      return ok;
    }
    if (!pipe_) return !failed_;
    const int status = ::pclose(pipe_);
    const bool ok = !failed_ && status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    fd_ = -1;
    pipe_ = nullptr;
    if (!ok) failed_ = true;
    return ok;
  }

  void abandon() override {
    if (file_) {
      file_->abandon();
      file_.reset();
      return;
    }
    close();
  }

  std::string name() const override {
    const char* n = std::getenv("LUMAFOIL_PRINTER");
    return n && *n ? n : DefaultPrinter;
  }

 private:
  bool open() {
    std::string target = name();
    if (target[0] == '|') {
      // A command that ends early must show up as a failed write, not kill us.
      ::signal(SIGPIPE, SIG_IGN);
      for (const auto& [name, value] : command_settings) ::setenv(name.c_str(), value.c_str(), 1);
      pipe_ = ::popen(target.c_str() + 1, "w");
      if (pipe_) fd_ = ::fileno(pipe_);
      return fd_ >= 0;
    }
    auto file = std::make_unique<OutputFile>();
    if (file->open(target) != 0) return false;
    host_files_changed();
    file_ = std::move(file);
    return true;
  }

  std::unique_ptr<OutputFile> file_;  // a path's output
  int fd_ = -1;
  std::FILE* pipe_ = nullptr;  // the command's pipe; fd_ is its descriptor
  bool failed_ = false;
};

HostPrinter host;
PrinterDevice* current = nullptr;

}  // namespace

void set_printer_command_setting(const std::string& name, const std::string& value) { command_settings[name] = value; }

PrinterDevice& printer_device() { return current ? *current : host; }

void set_printer_device(PrinterDevice* p) { current = p; }

}  // namespace lf
