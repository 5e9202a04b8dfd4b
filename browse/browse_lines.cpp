/*
 * Builds the rows of the browse table as plain strings and draws nothing itself. Each contact
 * field is cut or padded by Fit, so a long or empty field cannot move the columns behind it. The
 * caller takes one number width from BrowseNumberWidth and has to pass the same one for headers,
 * contacts and deleted contacts, or their columns no longer line up.
 */
#include "browse/browse_lines.h"

#include <algorithm>
#include <string_view>

namespace kelvo {

namespace {

constexpr std::string_view kHeaderFixed[2] = {"        Station              ",
                                              "No.     Call         "};
// The captions stand over the widths and blanks appended in BrowseLineOf: Time at 10 (date 8 + 2
// blanks), Mode at 17 (10 + 5 + 2). A width changed there needs these texts changed too.
constexpr std::string_view kHeaderScroll[2] = {
    "Date                           His  My                             QSL                        "
    "                      Zone",
    "mm/dd/yy  Time   Mode  Freq    RST  RST Name       QTH             S R State County          "
    "Country               CQ ITU QSL VIA  Remark                         Remark                  "
    "         Remark"};

// The text cut or padded with blanks to exactly `width` characters.
std::string Fit(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

void Append(std::string& line, std::string_view field, std::size_t width, std::size_t blanksAfter) {
  line += Fit(field, width);
  line.append(blanksAfter, ' ');
}

// "MMDDYY" as "MM/DD/YY", "HHMM" as "HH:MM"; a short text keeps what it has.
std::string WithSeparators(std::string_view digits, char separator, int groups) {
  std::string out;
  for (int g = 0; g < groups; ++g) {
    std::size_t at = static_cast<std::size_t>(g) * 2;
    if (g > 0) out += separator;
    // The test keeps substr from throwing on a start beyond the end: "12" in three groups gives
    // "12//", an empty text "//".
    if (at < digits.size()) out += digits.substr(at, 2);
  }
  return out;
}

}  // namespace

int BrowseNumberWidth(std::int32_t lastContact) {
  return std::max(kBrowseNumberWidth, static_cast<int>(std::to_string(lastContact).size()));
}

BrowseLine BrowseHeaderLine(int row, int numberWidth) {
  int r = row == 0 ? 0 : 1;
  // A wider number column widens the blanks after "No.".
  std::string fixed(kHeaderFixed[r]);
  // numberWidth must not be below kBrowseNumberWidth, as a negative difference would become a huge
  // count. Width 8 inserts one blank and moves Call from column 8 to 9.
  fixed.insert(3, static_cast<std::size_t>(numberWidth - kBrowseNumberWidth), ' ');
  return {Fit(fixed, static_cast<std::size_t>(BrowseFixedWidth(numberWidth))),
          std::string(kHeaderScroll[r])};
}

BrowseLine BrowseLineOf(std::int32_t n, const EntryForm& form, int numberWidth) {
  using W = EntryFormWidths;
  BrowseLine line;
  Append(line.fixed, std::to_string(n), static_cast<std::size_t>(numberWidth), 1);
  Append(line.fixed, form.call, W::Call, 1);

  std::string& s = line.scrolling;
  s.reserve(kBrowseScrollWidth);
  Append(s, WithSeparators(form.date, '/', 3), 8, 2);
  Append(s, WithSeparators(form.time, ':', 2), 5, 2);
  Append(s, form.mode, W::Mode, 2);
  Append(s, form.freq, W::Freq, 1);
  Append(s, form.hisRst, W::Rst, 2);
  Append(s, form.myRst, W::Rst, 1);
  Append(s, form.name, W::Name, 1);
  Append(s, form.qth, W::Qth, 1);
  Append(s, form.qslSent, W::QslFlag, 1);
  Append(s, form.qslReceived, W::QslFlag, 2);
  Append(s, form.state, W::State, 2);
  Append(s, form.county, W::County, 1);
  Append(s, form.country, W::Country, 1);
  Append(s, form.cqZone, W::Zone, 1);
  Append(s, form.ituZone, W::Zone, 2);
  Append(s, form.qslVia, W::QslVia, 1);
  Append(s, form.remark, W::Remark, 0);
  return line;
}

BrowseLine DeletedBrowseLine(int numberWidth) {
  BrowseLine line;
  line.fixed = Fit("  Deleted                        ",
                   static_cast<std::size_t>(BrowseFixedWidth(numberWidth)));
  line.scrolling.assign(230, ' ');
  // Seven characters replace seven, so the length and the later offsets hold.
  for (std::size_t at : {0u, 77u, 131u, 162u}) line.scrolling.replace(at, 7, "Deleted");
  return line;
}

std::int32_t BrowseStartFor(std::int32_t number, std::int32_t nextRecordNo) {
  std::int32_t start = number - 1;
  // With 100 contacts (next number 101), asking for 95 gives 94, cut to 81, so contacts 82 to 100
  // fill the page. With 5 contacts the limit is -14 and the start becomes 0.
  if (start > nextRecordNo - 20) start = nextRecordNo - 20;
  if (start < 0) start = 0;
  return start;
}

}  // namespace kelvo
