// The DOS standard printer (int 21h function 05h): where printer bytes go
// when they do not go to a print image file. LUMAFOIL_PRINTER names a path
// (a device such as /dev/usb/lp0, or a file, written by the rule of every
// output: platform/output_file.h) or "|command" run through /bin/sh with the
// bytes on its standard input; unset it is /dev/usb/lp0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace lf {

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Sends one byte, unchanged and in order. The device is opened at the
  // first byte. False when it cannot be opened or written.
  virtual bool put(uint8_t byte) = 0;
  // Sends `count` bytes in order; returns how many the device took before it
  // refused one (`count` when it took them all). Those taken have been
  // handed to the device; none after a refusal has.
  virtual std::size_t write(const uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      if (!put(bytes[i])) return i;
    return count;
  }
  // Pushes what the device holds on to its destination; false when that
  // failed. The channel calls it before every key wait.
  virtual bool flush() { return true; }
  // Flushes and closes what put opened (nothing when no byte was sent);
  // false when that failed or the command ended with a failure.
  virtual bool close() = 0;
  // Ends a run that stopped: what a device or a command took is printed
  // and stays so (close), but a file at the printer's path is left as it
  // was before the run.
  virtual void abandon() { close(); }
  // The name shown in messages: the path or the "|command" text.
  virtual std::string name() const = 0;
};

// A setting a "|command" printer finds in its environment as NAME=value,
// for a command that needs to know more than the bytes (lfpif: the paper
// the sheets were printed on). Takes effect for a command not yet started
// (the command starts at the first byte); a later call for the same name
// replaces the value.
void set_printer_command_setting(const std::string& name, const std::string& value);

// The printer in use; the host printer unless a test installed another.
PrinterDevice& printer_device();
// Installs `p` (owned by the caller); null goes back to the host printer.
void set_printer_device(PrinterDevice* p);

}  // namespace lf
