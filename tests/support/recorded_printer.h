// A printer that records the bytes it receives, and can be told to refuse
// bytes from a given count on (a printer that is off line or a full pipe).
#pragma once
#include <string>

#include "platform/printer_device.h"

namespace lf::test {

class RecordedPrinter : public PrinterDevice {
 public:
  RecordedPrinter() { set_printer_device(this); }
  ~RecordedPrinter() override { set_printer_device(nullptr); }
  bool put(uint8_t byte) override {
    if (fail_at >= 0 && static_cast<long>(bytes.size()) >= fail_at) return false;
    bytes += static_cast<char>(byte);
    return true;
  }
  bool close() override {
    ++closes;
    return true;
  }
  std::string name() const override { return "prn"; }
  std::string bytes;
  long fail_at = -1;  // refuse the byte with this index and all later ones
  int closes = 0;
};

}  // namespace lf::test
