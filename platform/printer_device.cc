// The host printer: a file or device opened for writing at the first byte, or
// a pipe into a shell command. Failures are reported, never hidden: a byte
// that cannot be sent makes put return false.
#include "platform/printer_device.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace lf {
namespace {

constexpr const char* DefaultPrinter = "/dev/usb/lp0";

class HostPrinter : public PrinterDevice {
 public:
  ~HostPrinter() override { close(); }

  bool put(uint8_t byte) override {
    if (failed_) return false;
    if (!out_ && !open()) return fail();
    if (std::fputc(byte, out_) == EOF) return fail();
    return true;
  }

  bool close() override {
    if (!out_) return !failed_;
    bool ok = std::fflush(out_) == 0 && !std::ferror(out_);
    if (pipe_) {
      int status = ::pclose(out_);
      ok = ok && status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    } else {
      ok = std::fclose(out_) == 0 && ok;
    }
    out_ = nullptr;
    if (!ok) failed_ = true;
    return ok;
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
      out_ = ::popen(target.c_str() + 1, "w");
      pipe_ = true;
    } else {
      out_ = std::fopen(target.c_str(), "wb");
      pipe_ = false;
    }
    return out_ != nullptr;
  }

  bool fail() {
    failed_ = true;
    return false;
  }

  std::FILE* out_ = nullptr;
  bool pipe_ = false;
  bool failed_ = false;
};

HostPrinter host;
PrinterDevice* current = nullptr;

}  // namespace

PrinterDevice& printer_device() { return current ? *current : host; }

void set_printer_device(PrinterDevice* p) { current = p; }

}  // namespace lf
