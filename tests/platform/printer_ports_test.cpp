// Where each printer port's variable sends a job.
#include <gtest/gtest.h>

#include "platform/printer_port.h"

namespace kelvo {
namespace {

// Runs a table of port names and settings through PrinterPortTarget and compares the kind and text
// of each destination, so a new prefix or default is covered by adding a row.
TEST(PrinterPorts, EachPortAndValueNamesItsDestination) {
  using K = PrinterTargetKind;
  struct Case {
    const char* port;
    const char* value;  // nullptr: unset
    PrinterTarget target;
  };
  // Unset and empty values both give the default: a .PRN file named after the LPT port in the
  // given directory, or for COM the device one number lower, COM3 giving /dev/ttyS2. In these rows
  // only the bar and pdf prefixes are stripped.
  const Case cases[] = {
      {"LPT1", nullptr, {K::File, "/home/op/.kelvo/LPT1.PRN"}},
      {"LPT3", "", {K::File, "/home/op/.kelvo/LPT3.PRN"}},
      {"LPT2", "/dev/usb/lp0", {K::File, "/dev/usb/lp0"}},
      {"LPT1", "tcp:printer:9100", {K::File, "tcp:printer:9100"}},
      {"COM1", nullptr, {K::Line, "/dev/ttyS0"}},
      {"COM3", "", {K::Line, "/dev/ttyS2"}},
      {"COM2", "/dev/ttyUSB0", {K::Line, "/dev/ttyUSB0"}},
      {"COM2", "tcp:printer:9100", {K::Line, "tcp:printer:9100"}},
      {"COM3", "telnet:[::1]:2001", {K::Line, "telnet:[::1]:2001"}},
      {"COM1", "|lp -d office -o raw", {K::Pipe, "lp -d office -o raw"}},
      {"COM1", "pdf:cards.pdf", {K::PdfFile, "cards.pdf"}},
      {"LPT1", "pdf|lp -d office", {K::PdfPipe, "lp -d office"}},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.port) + "=" + (c.value ? c.value : "(unset)");
    EXPECT_EQ(PrinterPortTarget(c.port, c.value, "/home/op/.kelvo/"), c.target) << name;
  }
}

}  // namespace
}  // namespace kelvo
