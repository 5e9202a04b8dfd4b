#include "setup/setup_records.h"

#include <algorithm>
#include <cctype>

#include "platform/bytes.h"

namespace kelvo {

namespace {

// Appends fields to a record in order.
class RecordBuilder {
 public:
  RecordBuilder& Str(const std::string& s, std::size_t width) {
    std::size_t off = r_.size();
    r_.resize(off + width + 1, 0);
    PutShortStr(r_, off, width, s);
    return *this;
  }
  RecordBuilder& Word(std::uint16_t v) {
    std::size_t off = r_.size();
    r_.resize(off + 2, 0);
    PutU16(r_, off, v);
    return *this;
  }
  DialogRecord Take() { return std::move(r_); }

 private:
  DialogRecord r_;
};

// Reads fields of a record in order.
class RecordReader {
 public:
  explicit RecordReader(const DialogRecord& r) : r_(r) {}
  RecordReader& Str(std::string& s, std::size_t width) {
    s = GetShortStr(r_, off_, width);
    off_ += width + 1;
    return *this;
  }
  RecordReader& Word(std::uint16_t& v) {
    v = GetU16(r_, off_);
    off_ += 2;
    return *this;
  }

 private:
  const DialogRecord& r_;
  std::size_t off_ = 0;
};

constexpr std::size_t kLimitWidth = 7;
constexpr std::size_t kModeWidth = 4;

bool AllDigits(const std::string& s, std::size_t count) {
  return s.size() == count &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

DialogRecord EncodePersonal(const PersonalInfo& p, const std::string& ownCall) {
  return RecordBuilder()
      .Str(ownCall, 13)
      .Str(p.FirstName, 20)
      .Str(p.LastName, 20)
      .Str(p.Street, 20)
      .Str(p.City, 15)
      .Str(p.StateProv, 3)
      .Str(p.GridSquare, 6)
      .Str(p.ZipCode, 10)
      .Str(p.OwnCountry, 15)
      .Str(p.OwnCounty, 20)
      .Take();
}

void DecodePersonal(const DialogRecord& r, PersonalInfo& p, std::string& ownCall) {
  RecordReader(r)
      .Str(ownCall, 13)
      .Str(p.FirstName, 20)
      .Str(p.LastName, 20)
      .Str(p.Street, 20)
      .Str(p.City, 15)
      .Str(p.StateProv, 3)
      .Str(p.GridSquare, 6)
      .Str(p.ZipCode, 10)
      .Str(p.OwnCountry, 15)
      .Str(p.OwnCounty, 20);
}

DialogRecord EncodeSwitches(const SwitchesAndNotes& s) {
  return RecordBuilder()
      .Str(s.Latitude, 5)
      .Str(s.Longitude, 6)
      .Word(s.DistanceUnit)
      .Str(s.UtcOffsetHours, 3)
      .Str(s.UtcOffsetMinutes, 2)
      .Word(s.AutoDateTime)
      .Take();
}

void DecodeSwitches(const DialogRecord& r, SwitchesAndNotes& s) {
  RecordReader(r)
      .Str(s.Latitude, 5)
      .Str(s.Longitude, 6)
      .Word(s.DistanceUnit)
      .Str(s.UtcOffsetHours, 3)
      .Str(s.UtcOffsetMinutes, 2)
      .Word(s.AutoDateTime);
}

DialogRecord EncodePrinter(const PrinterSetup& p) {
  return RecordBuilder()
      .Word(p.PrinterType)
      .Word(p.PrinterPort)
      .Word(p.PrintWidth)
      .Word(p.PaperFeed)
      .Str(p.LinesPerPageText, 2)
      .Str(p.LabelHeightText, 3)
      .Str(p.MessageLine, 20)
      .Take();
}

void DecodePrinter(const DialogRecord& r, PrinterSetup& p) {
  RecordReader(r)
      .Word(p.PrinterType)
      .Word(p.PrinterPort)
      .Word(p.PrintWidth)
      .Word(p.PaperFeed)
      .Str(p.LinesPerPageText, 2)
      .Str(p.LabelHeightText, 3)
      .Str(p.MessageLine, 20);
}

DialogRecord EncodeTerminal(const TerminalSetup& t) {
  return RecordBuilder()
      .Word(t.TncType)
      .Word(t.ComPort)
      .Word(t.SpeedIndex)
      .Str(t.DataBits, 1)
      .Str(t.Parity, 1)
      .Str(t.StopBits, 1)
      .Word(t.LocalEcho)
      .Word(t.AddLineFeed)
      .Word(t.XonXoff)
      .Word(t.CtsRts)
      .Take();
}

void DecodeTerminal(const DialogRecord& r, TerminalSetup& t) {
  RecordReader(r)
      .Word(t.TncType)
      .Word(t.ComPort)
      .Word(t.SpeedIndex)
      .Str(t.DataBits, 1)
      .Str(t.Parity, 1)
      .Str(t.StopBits, 1)
      .Word(t.LocalEcho)
      .Word(t.AddLineFeed)
      .Word(t.XonXoff)
      .Word(t.CtsRts);
}

DialogRecord EncodeBands(const BandTable& bands) {
  RecordBuilder b;
  for (int n = 1; n <= kBandCount; ++n) {
    const BandRow& row = bands.Row(n);
    b.Str(row.name, static_cast<std::size_t>(BandNameWidth(n)))
        .Str(row.lower, kLimitWidth)
        .Str(row.upper, kLimitWidth);
  }
  return b.Take();
}

void DecodeBands(const DialogRecord& r, BandTable& bands) {
  RecordReader reader(r);
  for (int n = 1; n <= kBandCount; ++n) {
    BandRow& row = bands.Row(n);
    reader.Str(row.name, static_cast<std::size_t>(BandNameWidth(n)))
        .Str(row.lower, kLimitWidth)
        .Str(row.upper, kLimitWidth);
  }
}

DialogRecord EncodeModes(const ModeTable& modes) {
  RecordBuilder b;
  for (const std::string& name : modes.names) b.Str(name, kModeWidth);
  return b.Take();
}

void DecodeModes(const DialogRecord& r, ModeTable& modes) {
  RecordReader reader(r);
  for (std::string& name : modes.names) reader.Str(name, kModeWidth);
}

DialogRecord EncodeTimeDate(const TimeDateEntries& e) {
  return RecordBuilder().Str(e.TimeEntry, 5).Str(e.DateEntry, 10).Take();
}

void DecodeTimeDate(const DialogRecord& r, TimeDateEntries& e) {
  RecordReader(r).Str(e.TimeEntry, 5).Str(e.DateEntry, 10);
}

void UpperCasePersonal(PersonalInfo& p) {
  for (std::string* s : {&p.FirstName, &p.LastName, &p.Street, &p.City, &p.StateProv, &p.GridSquare,
                         &p.ZipCode, &p.OwnCountry, &p.OwnCounty})
    *s = UpperCased(*s);
}

void UpperCaseLimits(BandTable& bands) {
  for (BandRow& row : bands.rows) {
    row.lower = UpperCased(row.lower);
    row.upper = UpperCased(row.upper);
  }
}

void UpperCaseModes(ModeTable& modes) {
  for (std::string& name : modes.names) name = UpperCased(name);
}

void ForceTerminalRanges(TerminalSetup& t) {
  if (t.TncType >= 7) t.TncType = 1;
  if (t.ComPort >= 4) t.ComPort = 1;
  if (t.SpeedIndex >= 9) t.SpeedIndex = 4;
  if (t.DataBits != "7" && t.DataBits != "8") t.DataBits = "8";
  static const char* const kParities[] = {"N", "E", "O", "M", "S", "0", "1"};
  if (std::none_of(std::begin(kParities), std::end(kParities),
                   [&](const char* p) { return t.Parity == p; }))
    t.Parity = "N";
  if (t.StopBits != "1" && t.StopBits != "2") t.StopBits = "1";
  if (t.LocalEcho > 1) t.LocalEcho = 0;
  if (t.AddLineFeed > 1) t.AddLineFeed = 1;
  if (t.XonXoff > 1) t.XonXoff = 0;
  if (t.CtsRts > 1) t.CtsRts = 0;
}

std::string TimeDateErrors(const TimeDateEntries& e) {
  std::string error;
  if (!e.TimeEntry.empty() && !AllDigits(e.TimeEntry, 4)) error = " TIME ";
  if (!e.DateEntry.empty() && !AllDigits(e.DateEntry, 8)) error += " DATE ";
  return error;
}

}  // namespace kelvo
