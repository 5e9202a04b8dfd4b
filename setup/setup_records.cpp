/*
 * Puts values copied back from the setup dialogs into the form the program keeps, and checks the
 * time and date entries. The upper-casing and range-forcing functions change the caller's
 * structures in place and report nothing, so they belong before the write to disk. TimeDateErrors
 * changes nothing; its text is both shown to the operator and searched by the dialog loop to see
 * which entry failed.
 */
#include "setup/setup_records.h"

#include <algorithm>
#include <cctype>

#include "platform/bytes.h"

namespace kelvo {

namespace {

bool AllDigits(const std::string& s, std::size_t count) {
  // The unsigned char parameter matters: isdigit is undefined for the negative values a plain char
  // can hold.
  return s.size() == count &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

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
  // Index 8 ("115200") stays although the dialog offers only 0 to 6; 9 becomes 4, "9600".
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
  // Appended, so two bad entries give " TIME  DATE " and a search for either word succeeds.
  if (!e.DateEntry.empty() && !AllDigits(e.DateEntry, 8)) error += " DATE ";
  return error;
}

}  // namespace kelvo
