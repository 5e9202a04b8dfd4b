// The program-wide configuration: five blocks, each the in-memory image of
// one record of the configuration file. Field names follow the stored order.
#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

// Record 0.
struct PrinterSetup {
  std::uint16_t PrinterType = 1;        // index into PrinterNames
  std::uint16_t PrinterPort = 0;        // index into PrinterPortNames
  std::uint16_t PrintWidth = 0;         // 0 = 80 characters, 1 = 132
  std::uint16_t PaperFeed = 1;          // 0 = continuous paper, 1 = page feed
  std::string LinesPerPageText = "66";  // ShortStr[2]
  std::string LabelHeightText = "1";    // ShortStr[3], inches, may be decimal
  std::string MessageLine;              // ShortStr[20]
  // Derived from the two texts (DeriveLineCounts); printing uses only these.
  std::uint8_t LinesPerPage = 66;
  std::uint8_t LabelLines = 6;
  bool operator==(const PrinterSetup&) const = default;
};

// Record 1.
struct TerminalSetup {
  std::uint16_t TncType = 0;     // index into TncNames
  std::uint16_t ComPort = 0;     // index into ComPortNames
  std::uint16_t SpeedIndex = 3;  // index into SpeedNames ("4800")
  std::string DataBits = "8";    // ShortStr[1]
  std::string Parity = "N";      // ShortStr[1]
  std::string StopBits = "1";    // ShortStr[1]
  std::uint16_t LocalEcho = 0;
  std::uint16_t AddLineFeed = 0;
  std::uint16_t XonXoff = 0;
  std::uint16_t CtsRts = 0;
  bool operator==(const TerminalSetup&) const = default;
};

// Record 2: the operator's identity and address as printed on QSL cards.
struct PersonalInfo {
  std::string FirstName;   // ShortStr[20]
  std::string LastName;    // ShortStr[20]
  std::string Street;      // ShortStr[20]
  std::string City;        // ShortStr[15]
  std::string StateProv;   // ShortStr[3]
  std::string GridSquare;  // ShortStr[6]
  std::string ZipCode;     // ShortStr[10]
  std::string OwnCountry;  // ShortStr[15]
  std::string OwnCounty;   // ShortStr[20]
  bool operator==(const PersonalInfo&) const = default;
};

// Record 3.
struct SwitchesAndNotes {
  std::string Latitude;            // ShortStr[5], decimal degrees, north positive
  std::string Longitude;           // ShortStr[6], decimal degrees, west positive
  std::uint16_t DistanceUnit = 0;  // 0 km, 1 miles, 2 nautical miles
  std::string UtcOffsetHours;      // ShortStr[3], signed whole hours
  std::string UtcOffsetMinutes;    // ShortStr[2], take the sign of the hours
  std::uint16_t AutoDateTime = 3;  // bit 0 date, bit 1 time from the clock
  bool operator==(const SwitchesAndNotes&) const = default;
};

// Record 4.
struct OwnCallRecord {
  std::string OwnCall;  // ShortStr[13]
  // Neither set nor interpreted here: held as read and written back unchanged.
  std::uint32_t Reserved = 0;
  bool operator==(const OwnCallRecord&) const = default;
};

struct SetupData {
  PrinterSetup printer;
  TerminalSetup terminal;
  PersonalInfo personal;
  SwitchesAndNotes switches;
  OwnCallRecord ownCall;
  bool operator==(const SetupData&) const = default;
};

// The printer setup dialog derives the two numbers from their texts after
// every use: LinesPerPage := value of LinesPerPageText, LabelLines := whole
// part of (value of LabelHeightText * 6), six print lines to the inch.
// Results outside 0..255 are held at the nearest end, since a wrapped byte
// would give a page of nonsense length.
void DeriveLineCounts(PrinterSetup& printer);

}  // namespace kelvo
