// Command numbers and help contexts of the ADIF menu items, their windows
// and their notices.
#pragma once

#include <cstdint>

namespace kelvo {

constexpr std::uint16_t cmImportAdif = 240;
constexpr std::uint16_t cmExportAdif = 241;

constexpr std::uint16_t hcImportAdif = 60;  // the menu items
constexpr std::uint16_t hcExportAdif = 61;
constexpr std::uint16_t hcImportAdifFile = 1100;  // the file dialogs
constexpr std::uint16_t hcExportAdifFile = 1101;
constexpr std::uint16_t hcImportAdifDone = 1102;  // the notices with the counts
constexpr std::uint16_t hcExportAdifDone = 1103;
constexpr std::uint16_t hcAdifFailed = 1104;     // an import or export that stopped
constexpr std::uint16_t hcLogBookLocked = 1105;  // a logbook open in another program
constexpr std::uint16_t hcInterruptedOperation = 1106;

}  // namespace kelvo
