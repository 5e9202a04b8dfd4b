/*
 * Keeps the setup in a file of fixed-size records, one block to a record, with every field at a
 * fixed byte offset. Writing fills a buffer from the block and stores it at the record's number;
 * reading goes the other way and touches a block only after its record has been read. Each record
 * opens the file for itself, so one that fails does not stop the others. A missing file is created
 * from the values in memory, which therefore have to be filled before the first read.
 */
#include "setup/setup_file.h"

#include <array>
#include <cstring>

#include "platform/files.h"

namespace kelvo {

namespace {

// The offsets are the file's format, so this and LoadPrinter must change together. A text of up to
// n characters has a slot of n + 1 bytes: the one at 8 holds 2 characters and ends where the next
// begins, at 11.
void StorePrinter(const PrinterSetup& p, ByteSpan b) {
  PutU16(b, 0, p.PrinterType);
  PutU16(b, 2, p.PrinterPort);
  PutU16(b, 4, p.PrintWidth);
  PutU16(b, 6, p.PaperFeed);
  PutShortStr(b, 8, 2, p.LinesPerPageText);
  PutShortStr(b, 11, 3, p.LabelHeightText);
  PutShortStr(b, 15, 20, p.MessageLine);
  PutU8(b, 36, p.LinesPerPage);
  PutU8(b, 37, p.LabelLines);
}

// Both line counts are taken as stored, not derived again from their texts.
void LoadPrinter(ConstByteSpan b, PrinterSetup& p) {
  p.PrinterType = GetU16(b, 0);
  p.PrinterPort = GetU16(b, 2);
  p.PrintWidth = GetU16(b, 4);
  p.PaperFeed = GetU16(b, 6);
  p.LinesPerPageText = GetShortStr(b, 8, 2);
  p.LabelHeightText = GetShortStr(b, 11, 3);
  p.MessageLine = GetShortStr(b, 15, 20);
  p.LinesPerPage = GetU8(b, 36);
  p.LabelLines = GetU8(b, 37);
}

// The three one-character texts take two bytes each, at 6, 8 and 10, so the switches begin at 12.
void StoreTerminal(const TerminalSetup& t, ByteSpan b) {
  PutU16(b, 0, t.TncType);
  PutU16(b, 2, t.ComPort);
  PutU16(b, 4, t.SpeedIndex);
  PutShortStr(b, 6, 1, t.DataBits);
  PutShortStr(b, 8, 1, t.Parity);
  PutShortStr(b, 10, 1, t.StopBits);
  PutU16(b, 12, t.LocalEcho);
  PutU16(b, 14, t.AddLineFeed);
  PutU16(b, 16, t.XonXoff);
  PutU16(b, 18, t.CtsRts);
}

void LoadTerminal(ConstByteSpan b, TerminalSetup& t) {
  t.TncType = GetU16(b, 0);
  t.ComPort = GetU16(b, 2);
  t.SpeedIndex = GetU16(b, 4);
  t.DataBits = GetShortStr(b, 6, 1);
  t.Parity = GetShortStr(b, 8, 1);
  t.StopBits = GetShortStr(b, 10, 1);
  t.LocalEcho = GetU16(b, 12);
  t.AddLineFeed = GetU16(b, 14);
  t.XonXoff = GetU16(b, 16);
  t.CtsRts = GetU16(b, 18);
}

// Nine texts without gaps, each offset being the one before plus its length plus one: 63 + 15 + 1
// = 79. The last slot ends at byte 138, the furthest any block reaches, so a record cannot be
// shorter than that.
void StorePersonal(const PersonalInfo& p, ByteSpan b) {
  PutShortStr(b, 0, 20, p.FirstName);
  PutShortStr(b, 21, 20, p.LastName);
  PutShortStr(b, 42, 20, p.Street);
  PutShortStr(b, 63, 15, p.City);
  PutShortStr(b, 79, 3, p.StateProv);
  PutShortStr(b, 83, 6, p.GridSquare);
  PutShortStr(b, 90, 10, p.ZipCode);
  PutShortStr(b, 101, 15, p.OwnCountry);
  PutShortStr(b, 117, 20, p.OwnCounty);
}

void LoadPersonal(ConstByteSpan b, PersonalInfo& p) {
  p.FirstName = GetShortStr(b, 0, 20);
  p.LastName = GetShortStr(b, 21, 20);
  p.Street = GetShortStr(b, 42, 20);
  p.City = GetShortStr(b, 63, 15);
  p.StateProv = GetShortStr(b, 79, 3);
  p.GridSquare = GetShortStr(b, 83, 6);
  p.ZipCode = GetShortStr(b, 90, 10);
  p.OwnCountry = GetShortStr(b, 101, 15);
  p.OwnCounty = GetShortStr(b, 117, 20);
}

// The numbers follow the texts without padding, so DistanceUnit sits at the odd offset 13.
void StoreSwitches(const SwitchesAndNotes& s, ByteSpan b) {
  PutShortStr(b, 0, 5, s.Latitude);
  PutShortStr(b, 6, 6, s.Longitude);
  PutU16(b, 13, s.DistanceUnit);
  PutShortStr(b, 15, 3, s.UtcOffsetHours);
  PutShortStr(b, 19, 2, s.UtcOffsetMinutes);
  PutU16(b, 22, s.AutoDateTime);
}

void LoadSwitches(ConstByteSpan b, SwitchesAndNotes& s) {
  s.Latitude = GetShortStr(b, 0, 5);
  s.Longitude = GetShortStr(b, 6, 6);
  s.DistanceUnit = GetU16(b, 13);
  s.UtcOffsetHours = GetShortStr(b, 15, 3);
  s.UtcOffsetMinutes = GetShortStr(b, 19, 2);
  s.AutoDateTime = GetU16(b, 22);
}

// Reserved is written back as loaded, which keeps its four bytes unchanged when the call is saved.
void StoreOwnCall(const OwnCallRecord& o, ByteSpan b) {
  PutShortStr(b, 0, 13, o.OwnCall);
  PutU32(b, 14, o.Reserved);
}

void LoadOwnCall(ConstByteSpan b, OwnCallRecord& o) {
  o.OwnCall = GetShortStr(b, 0, 13);
  o.Reserved = GetU32(b, 14);
}

using ConfigBuffer = std::array<std::uint8_t, kSetupRecordSize>;

std::string SetupPath(const std::string& programDirectory) {
  return ResolvePath(programDirectory, kSetupFileName);
}

// Returns false with the block untouched when the file does not open or the record cannot be read;
// the buffer is decoded only after a successful read.
bool ReadOneRecord(SetupData& setup, int n, const std::string& path) {
  RecordFile file;
  if (!file.Open(path, kSetupRecordSize, RecordFile::Mode::ReadOnly)) return false;
  ConfigBuffer buffer;
  if (!file.Read(n, buffer)) return false;
  LoadSetupRecord(buffer, n, setup);
  return true;
}

bool WriteOneRecord(const SetupData& setup, int n, const std::string& programDirectory) {
  const std::string path = SetupPath(programDirectory);
  // Has to be asked before the open, which creates a missing file; afterwards the answer would no
  // longer tell whether this call made it.
  const bool existed = FileExists(path);
  RecordFile file;
  if (!file.Open(path, kSetupRecordSize, RecordFile::Mode::CreateOrOpen)) return false;
  ConfigBuffer buffer;
  StoreSetupRecord(setup, n, buffer);
  // The record counts as saved only when the sync succeeds as well as the write.
  if (file.Write(n, buffer) && file.Sync()) return true;
  // A file made for this record and left empty would hide the defaults.
  file.Close();
  if (!existed) RemoveFile(path);
  return false;
}

}  // namespace

void StoreSetupRecord(const SetupData& setup, int n, ByteSpan buffer) {
  // Bytes that no field covers, and the whole of a reserved record, go to the file as spaces.
  // WriteOneRecord passes an uninitialised buffer, so without this they would be indeterminate.
  // The buffer must hold at least kSetupRecordSize bytes.
  std::memset(buffer.data(), ' ', kSetupRecordSize);
  switch (n) {
    case 0:
      StorePrinter(setup.printer, buffer);
      break;
    case 1:
      StoreTerminal(setup.terminal, buffer);
      break;
    case 2:
      StorePersonal(setup.personal, buffer);
      break;
    case 3:
      StoreSwitches(setup.switches, buffer);
      break;
    case 4:
      StoreOwnCall(setup.ownCall, buffer);
      break;
    default:
      break;  // the reserved records are spaces only
  }
}

// A number outside 0 to 4 changes nothing, as the reserved records have no block to fill.
void LoadSetupRecord(ConstByteSpan buffer, int n, SetupData& setup) {
  switch (n) {
    case 0:
      LoadPrinter(buffer, setup.printer);
      break;
    case 1:
      LoadTerminal(buffer, setup.terminal);
      break;
    case 2:
      LoadPersonal(buffer, setup.personal);
      break;
    case 3:
      LoadSwitches(buffer, setup.switches);
      break;
    case 4:
      LoadOwnCall(buffer, setup.ownCall);
      break;
    default:
      break;
  }
}

void ReadSetup(SetupData& setup, int selector, const std::string& programDirectory,
               Notifier& notifier) {
  bool all = selector == kAllSetupRecords;
  // Only records with a block can be read, while WriteSetup also accepts the reserved ones, up to
  // kSetupRecordCount.
  if (!all && (selector < 0 || selector >= kSetupBlockCount)) {
    notifier.Notify("Warning", "Configuration File Error~", hcSetupFile);
    return;
  }
  std::string path = SetupPath(programDirectory);
  if (!FileExists(path)) {
    notifier.Notify("Warning", "Configuration File Not Found~", hcSetupFile);
    // The new file holds exactly what is in memory, so nothing is left to read.
    if (!WriteSetup(setup, kAllSetupRecords, programDirectory))
      notifier.Notify("ERROR", SetupNotSavedText(programDirectory), hcSetupFile);
    return;
  }
  int first = all ? 0 : selector;
  int last = all ? kSetupBlockCount - 1 : selector;
  // Results are ignored on purpose of the loop: a record that cannot be read leaves its block at
  // the values already in memory, and the next is still tried.
  for (int n = first; n <= last; ++n) ReadOneRecord(setup, n, path);
}

std::string SetupNotSavedText(const std::string& programDirectory) {
  return SetupPath(programDirectory) +
         "~~Unable to Save the Setup: the Disk is Full~or the File is Read Only.~" +
         "The Values Stay in Effect Until the Program Ends.~";
}

bool WriteSetup(const SetupData& setup, int selector, const std::string& programDirectory) {
  if (selector == kAllSetupRecords) {
    bool ok = true;
    // The write stands to the left of && so that it runs even after an earlier failure; the other
    // way round, the first failure would skip all later records.
    for (int n = 0; n < kSetupRecordCount; ++n)
      ok = WriteOneRecord(setup, n, programDirectory) && ok;
    return ok;
  }
  if (selector < 0 || selector >= kSetupRecordCount) return false;
  return WriteOneRecord(setup, selector, programDirectory);
}

}  // namespace kelvo
