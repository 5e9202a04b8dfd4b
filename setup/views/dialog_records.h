// The data records of the setup dialogs: one layout each, naming the
// fields in the order of the dialog's data controls (input lines as
// ShortStr of their length, radio buttons and check boxes as 16-bit words).
// Each is used with tui::ExecWithRecord, tui::WriteRecord and
// tui::ReadRecord.
#pragma once

#include "setup/band_mode_tables.h"
#include "setup/setup_data.h"
#include "setup/setup_records.h"
#include "tui/data_record.h"

namespace kelvo::setup_views {

// The own call first, then the nine fields of PersonalInfo (on SetupData).
inline constexpr auto kPersonalLayout = [](auto& rec, auto& setup) {
  auto& p = setup.personal;
  rec.Str(setup.ownCall.OwnCall, 13)
      .Str(p.FirstName, 20)
      .Str(p.LastName, 20)
      .Str(p.Street, 20)
      .Str(p.City, 15)
      .Str(p.StateProv, 3)
      .Str(p.GridSquare, 6)
      .Str(p.ZipCode, 10)
      .Str(p.OwnCountry, 15)
      .Str(p.OwnCounty, 20);
};

// On SwitchesAndNotes.
inline constexpr auto kSwitchesLayout = [](auto& rec, auto& s) {
  rec.Str(s.Latitude, 5)
      .Str(s.Longitude, 6)
      .Word(s.DistanceUnit)
      .Str(s.UtcOffsetHours, 3)
      .Str(s.UtcOffsetMinutes, 2)
      .Word(s.AutoDateTime);
};

// On PrinterSetup; the two derived numbers are not part of the record.
inline constexpr auto kPrinterLayout = [](auto& rec, auto& p) {
  rec.Word(p.PrinterType)
      .Word(p.PrinterPort)
      .Word(p.PrintWidth)
      .Word(p.PaperFeed)
      .Str(p.LinesPerPageText, 2)
      .Str(p.LabelHeightText, 3)
      .Str(p.MessageLine, 20);
};

// On TerminalSetup.
inline constexpr auto kTerminalLayout = [](auto& rec, auto& t) {
  rec.Word(t.TncType)
      .Word(t.ComPort)
      .Word(t.SpeedIndex)
      .Str(t.DataBits, 1)
      .Str(t.Parity, 1)
      .Str(t.StopBits, 1)
      .Word(t.LocalEcho)
      .Word(t.AddLineFeed)
      .Word(t.XonXoff)
      .Word(t.CtsRts);
};

constexpr std::size_t kLimitWidth = 7;
constexpr std::size_t kModeWidth = 4;

// On BandTable: per band its name (the row's width), lower and upper limit.
inline constexpr auto kBandsLayout = [](auto& rec, auto& bands) {
  for (int n = 1; n <= kBandCount; ++n) {
    auto& row = bands.Row(n);
    rec.Str(row.name, static_cast<std::size_t>(BandNameWidth(n)))
        .Str(row.lower, kLimitWidth)
        .Str(row.upper, kLimitWidth);
  }
};

// On ModeTable.
inline constexpr auto kModesLayout = [](auto& rec, auto& modes) {
  for (auto& name : modes.names) rec.Str(name, kModeWidth);
};

// On TimeDateEntries: the four digits HHMM, the eight digits DDMMYYYY.
inline constexpr auto kTimeDateLayout = [](auto& rec, auto& e) {
  rec.Str(e.TimeEntry, 5).Str(e.DateEntry, 10);
};

}  // namespace kelvo::setup_views
