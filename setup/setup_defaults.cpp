#include "setup/setup_defaults.h"

#include <cstdlib>

#include "platform/clock.h"

namespace kelvo {

void FormatUtcOffset(int hours, int minutes, std::string& hoursText, std::string& minutesText) {
  bool negative = hours < 0 || (hours == 0 && minutes < 0);
  int absHours = std::abs(hours) + std::abs(minutes) / 60;
  int absMinutes = std::abs(minutes) % 60;
  // "-0" reads back as +0 and would turn the minutes the wrong way; the
  // nearest offset the two texts can hold is then no offset at all.
  if (absHours == 0 && negative) {
    negative = false;
    absMinutes = 0;
  }
  hoursText = (negative ? "-" : "+") + std::to_string(absHours);
  minutesText = std::string(1, static_cast<char>('0' + absMinutes / 10)) +
                static_cast<char>('0' + absMinutes % 10);
}

namespace {

// A sample operator who does not exist; it only fills the forms until the
// operator enters his own.
void SetSamplePersonalInfo(PersonalInfo& p) {
  p.FirstName = "ALEX";
  p.LastName = "MARLOWE";
  p.Street = "417 BIRCH LANE";
  p.City = "PINE HOLLOW";
  p.StateProv = "WI";
  p.GridSquare = "EN45PH";
  p.ZipCode = "54499";
  p.OwnCountry = "USA";
  p.OwnCounty = "LINCOLN";
}

}  // namespace

void LoadDefaultSetup(SetupData& setup, BandTable& bands, ModeTable& modes, int utcHours,
                      int utcMinutes) {
  SetSamplePersonalInfo(setup.personal);

  setup.switches = SwitchesAndNotes{};
  setup.switches.Latitude = "45.3";
  setup.switches.Longitude = "90.7";
  setup.switches.DistanceUnit = 0;
  FormatUtcOffset(utcHours, utcMinutes, setup.switches.UtcOffsetHours,
                  setup.switches.UtcOffsetMinutes);
  setup.switches.AutoDateTime = 3;

  SetDefaultBands(bands);
  SetDefaultModes(modes);
  setup.printer = PrinterSetup{};
  setup.terminal = TerminalSetup{};
  setup.ownCall = OwnCallRecord{};
}

void LoadDefaultSetup(SetupData& setup, BandTable& bands, ModeTable& modes) {
  int hours = 0, minutes = 0;
  SystemUtcOffset(hours, minutes);
  LoadDefaultSetup(setup, bands, modes, hours, minutes);
}

}  // namespace kelvo
