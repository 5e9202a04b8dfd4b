/*
 * Carries a print job to a port or to a file, a choice made in Open from the parsed address. After
 * a successful Open exactly one of port_ and file_ is set, and Write and Close go by which one it
 * is. Write needs that success first, since without a file it uses port_ unchecked.
 */
#include "platform/line_printer_output.h"

#include <sys/stat.h>

#include "platform/port_address.h"
#include "platform/serial_port.h"

namespace kelvo {

namespace {

// A path that cannot be examined, such as one that does not exist, counts as no device and so goes
// to OpenFile.
bool IsCharacterDevice(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

class LinePrinter : public PrinterOutput {
 public:
  LinePrinter(std::string address, int stallMs) : address_(std::move(address)), stallMs_(stallMs) {}

  bool Open(std::string& error) override {
    const auto address = ParsePortAddress(address_, error);
    if (!address) return false;
    const bool device = address->kind == PortAddress::Kind::Device;
    if (device && !IsCharacterDevice(address->path)) return OpenFile(address->path, error);
    PortOpenResult opened = OpenSerialPort(*address);
    // Some character devices, /dev/null for one, are not serial lines, which shows only on opening
    // them. Other failures are reported and never fall back to a file.
    if (!opened.port && device && opened.notASerialLine) return OpenFile(address->path, error);
    if (!opened.port) {
      error = opened.reason;
      return false;
    }
    port_ = std::move(opened.port);
    return true;
  }

  bool Write(std::string_view bytes, std::string& error) override {
    if (file_) return file_->Write(bytes, error);
    return port_->SendSteadily(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                               stallMs_, error);
  }

  // Every page has left by the time its Write returns; giving the port back
  // puts the line as it was found and closes a connection.
  bool Close(std::string& error) override {
    // Does nothing for a file job; for a port job Close then returns true.
    port_.reset();
    return !file_ || file_->Close(error);
  }

 private:
  bool OpenFile(const std::string& path, std::string& error) {
    file_ = AppendingFileOutput(path);
    return file_->Open(error);
  }

  std::string address_;
  int stallMs_;
  std::unique_ptr<SerialPort> port_;
  std::unique_ptr<PrinterOutput> file_;
};

}  // namespace

std::unique_ptr<PrinterOutput> LinePrinterOutput(std::string address, int stallMs) {
  return std::make_unique<LinePrinter>(std::move(address), stallMs);
}

}  // namespace kelvo
