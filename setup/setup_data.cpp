/*
 * Turns the typed page length and label height into the byte counts used for printing, clamping
 * before the cast.
 */
#include "setup/setup_data.h"

#include <algorithm>

#include "platform/bytes.h"
#include "setup/decimal_text.h"

namespace kelvo {

namespace {

std::uint8_t ToByte(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); }

}  // namespace

void DeriveLineCounts(PrinterSetup& printer) {
  printer.LinesPerPage = ToByte(static_cast<double>(NumericValue(printer.LinesPerPageText)));
  // The cast drops the fraction: "1.2" inches is 7.2 lines, stored as 7.
  printer.LabelLines = ToByte(DecimalValue(printer.LabelHeightText) * 6);
}

}  // namespace kelvo
