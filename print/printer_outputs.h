// The printer output for a destination: the byte destinations of the
// platform, or the PDF renderer writing into a file or a command.
#pragma once

#include <memory>

#include "platform/printer_port.h"

namespace kelvo::print {

// `linesPerPage` and `wide` shape the PDF pages; byte destinations take
// the bytes as they are.
std::unique_ptr<PrinterOutput> MakePrinterOutput(const PrinterTarget& target, int linesPerPage,
                                                 bool wide);

}  // namespace kelvo::print
