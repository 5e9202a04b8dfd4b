/*
 * Builds a QSL card or label as lines of text from a contact's form and the setup, without
 * printing anything. Several card lines start as a run of blanks into which texts are inserted by
 * position, so the order of insertions matters and control codes count as characters. The label's
 * text is fixed at five lines, with blank lines around it to reach the height that LabelHeight
 * gives.
 */
#include "print/card_layout.h"

#include <cmath>

#include "platform/bytes.h"
#include "print/control_codes.h"
#include "print/line_text.h"
#include "print/report_date.h"

namespace kelvo::print {

namespace {

const std::string kBarLine = "|" + Spaces(55) + "|";
const std::string kCutLine = "-   -   -   -   -   -   -   -   -   -   -   -   -   -   -";

// Signed, so that a centring position can fall below 1 instead of wrapping: 34 - 70 / 2 = -1,
// which InsertAt takes as the front.
long Length(const std::string& s) { return static_cast<long>(s.size()); }

// "March 05,94" from MMDDYY.
std::string CardDate(const std::string& date) {
  const std::string month = date.substr(0, 2);
  // substr throws when it starts past the end; the size tests give a date cut short an empty day
  // or year instead.
  const std::string day = date.size() > 2 ? date.substr(2, 2) : "";
  const std::string year = date.size() > 4 ? date.substr(4, 2) : "";
  return MonthName(static_cast<int>(NumericValue(month))) + " " + day + "," + year;
}

// County and country names of three characters or fewer are left out.
std::string PlaceText(const PersonalInfo& p) {
  std::string place;
  if (p.OwnCounty.size() > 3) place = p.OwnCounty + " County - ";
  if (p.OwnCountry.size() > 3) place += p.OwnCountry;
  return place;
}

}  // namespace

const char* QslThanks(const EntryForm& form) {
  return form.qslReceived == "Y" ? "Tnx QSL 73" : "Pse QSL 73";
}

std::array<std::string, kQslCardLines> QslCardLines(const EntryForm& form, const SetupData& setup) {
  const PersonalInfo& p = setup.personal;
  const std::string& ownCall = setup.ownCall.OwnCall;
  std::array<std::string, kQslCardLines> c;
  c[0] = kCutLine;
  c[1] = kBarLine;
  c[2] = kBarLine;
  const std::string place = PlaceText(p);
  c[3] = std::string(TypefaceSans) + Spaces(21);
  InsertAt(c[3], 34 - Length(place) / 2, place);
  c[4] = kBarLine;
  c[6] = kBarLine;
  c[7] =
      std::string(BoldOn) + std::string(DoubleHeightOn) + std::string(DoubleWidthOn) + Spaces(20);
  // Seven code bytes precede the 20 blanks, so a six-character call goes in at 23 - 3 = 20, behind
  // 12 of the blanks.
  InsertAt(c[7], 23 - Length(ownCall) / 2, ownCall);
  c[7] += std::string(BoldOff) + std::string(DoubleWidthOff) + std::string(DoubleHeightOff) +
          std::string(TypefaceRoman);
  c[8] = kBarLine;
  c[10] = "|     CFM QSO With: " + std::string(BoldOn) + PadTo(form.call, 13) +
          std::string(BoldOff) + "                       |";
  c[12] = "|     Date             UTC    MHz        2x      RST    |";
  c[13] = Spaces(42);
  // Filled from left to right: an insertion shifts only what lies behind it, so the fields already
  // placed keep their columns.
  InsertAt(c[13], 7, CardDate(form.date));
  InsertAt(c[13], 24, TimeWithColon(form.time));
  InsertAt(c[13], 31, form.freq);
  InsertAt(c[13], 42, form.mode);
  InsertAt(c[13], 50, form.hisRst);
  c[14] = kBarLine;
  c[15] = "      " + std::string(QslThanks(form)) + "  " + setup.printer.MessageLine;
  c[17] = "|     " + p.FirstName + Spaces(50);
  InsertAt(c[17], Length(p.FirstName) + 8, p.LastName);
  // Column 57 is where kBarLine has its right bar; the bar goes in last because the name before it
  // shifts the blanks.
  InsertAt(c[17], 57, "|");
  c[18] = "      " + p.Street;
  c[19] = "|     " + p.City + Spaces(52);
  InsertAt(c[19], Length(p.City) + 8, p.StateProv);
  InsertAt(c[19], 57, "|");
  c[20] = "      " + PadTo(p.ZipCode, 10) + Spaces(30) + std::string(CondensedOn) + "A Kelvo QSL" +
          std::string(CondensedOff);
  c[21] = kBarLine;
  c[22] = kCutLine;
  return c;
}

int LabelHeight(const PrinterSetup& printer) {
  return printer.LabelLines > kLabelTextLines ? printer.LabelLines : kLabelTextLines;
}

std::vector<std::string> QslLabelLines(const EntryForm& form, const SetupData& setup) {
  const double a = (LabelHeight(setup.printer) - kLabelTextLines) / 2.0;
  const int above = static_cast<int>(std::trunc(a));
  // The half line lost above is added here: height 8 gives a = 1.5, so 1 line above and trunc(1.5
  // + 0.5) = 2 below.
  const int below = static_cast<int>(std::trunc(a + (a - std::trunc(a))));
  std::vector<std::string> lines(static_cast<std::size_t>(above));
  lines.push_back("Cofirming QSO With:");
  lines.push_back("   " + std::string(BoldOn) + std::string(DoubleWidthOn) + form.call +
                  std::string(DoubleWidthOff) + std::string(BoldOff));
  lines.push_back("Date      UTC   MHz     2x   RST");
  lines.push_back(DateWithSlashes(form.date) + "  " + TimeWithColon(form.time) + " " +
                  PadTo(form.freq, 7) + " " + PadTo(form.mode, 4) + " " + PadTo(form.hisRst, 3));
  lines.push_back(std::string(QslThanks(form)) + "  " + setup.printer.MessageLine);
  lines.resize(lines.size() + static_cast<std::size_t>(below));
  return lines;
}

}  // namespace kelvo::print
