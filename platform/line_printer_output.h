// A printer on a COM port's line: the same ports the terminal opens (a
// serial device, "tcp:HOST:PORT", "telnet:HOST:PORT"), opened for one print
// job. A serial device is used in raw mode and locked for the job, so the
// printer and the terminal never write to one line at once: whichever
// comes second is refused. A network address is connected for each job.
// A path that is no serial line (a plain file, /dev/usb/lp0, /dev/null)
// is written as a file destination is.
#pragma once

#include <memory>
#include <string>

#include "platform/printer_port.h"

namespace kelvo {

// How long a line may take nothing before the job gives up: a slow
// printer takes a page for many seconds, one out of paper never.
constexpr int kPrinterStallMs = 30000;

std::unique_ptr<PrinterOutput> LinePrinterOutput(std::string address,
                                                 int stallMs = kPrinterStallMs);

}  // namespace kelvo
