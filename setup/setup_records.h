// The data records of the setup dialogs, laid out field by field in the
// order of each dialog's data controls (input lines as ShortStr[len],
// clusters as 16-bit words), and the rules applied after each dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "setup/band_mode_tables.h"
#include "setup/setup_data.h"

namespace kelvo {

using DialogRecord = std::vector<std::uint8_t>;

// What the time and date dialog keeps from one use to the next: the four
// digits HHMM and the eight digits DDMMYYYY as typed, empty at start-up.
struct TimeDateEntries {
  std::string TimeEntry;  // ShortStr[5]
  std::string DateEntry;  // ShortStr[10]
};

// OwnCall (ShortStr[13]) first, then the nine fields of PersonalInfo.
DialogRecord EncodePersonal(const PersonalInfo& info, const std::string& ownCall);
void DecodePersonal(const DialogRecord& r, PersonalInfo& info, std::string& ownCall);

DialogRecord EncodeSwitches(const SwitchesAndNotes& s);
void DecodeSwitches(const DialogRecord& r, SwitchesAndNotes& s);

// The two derived numbers are not part of the record.
DialogRecord EncodePrinter(const PrinterSetup& p);
void DecodePrinter(const DialogRecord& r, PrinterSetup& p);

DialogRecord EncodeTerminal(const TerminalSetup& t);
void DecodeTerminal(const DialogRecord& r, TerminalSetup& t);

// Per band: name (its row's width), lower and upper limit (ShortStr[7]).
DialogRecord EncodeBands(const BandTable& bands);
void DecodeBands(const DialogRecord& r, BandTable& bands);

DialogRecord EncodeModes(const ModeTable& modes);
void DecodeModes(const DialogRecord& r, ModeTable& modes);

DialogRecord EncodeTimeDate(const TimeDateEntries& e);
void DecodeTimeDate(const DialogRecord& r, TimeDateEntries& e);

void UpperCasePersonal(PersonalInfo& info);
void UpperCaseLimits(BandTable& bands);
void UpperCaseModes(ModeTable& modes);

// Values the line cannot use are forced back into range: TncType 7 or more
// becomes 1, ComPort 4 or more 1, SpeedIndex 9 or more 4; data bits other
// than 7 or 8 become "8", an unknown parity "N", stop bits other than 1 or
// 2 become "1"; a check box word above 1 becomes 0, AddLineFeed 1.
void ForceTerminalRanges(TerminalSetup& t);

// The error text of the time and date entries (" TIME ", " DATE ", both, or
// empty). An empty entry is no error; a non-empty one must be complete.
std::string TimeDateErrors(const TimeDateEntries& e);

}  // namespace kelvo
