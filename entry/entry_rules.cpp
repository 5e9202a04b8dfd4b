/*
 * Holds the edit dialog's decisions as plain functions over forms, numbers and texts. FindDupe
 * yields a contact number, DupeRows renders that number with its form, and SwapWithDupe trades
 * both with the dialog's own. No state is kept here; the caller owns the forms and numbers and
 * must keep each pair together.
 */
#include "entry/entry_rules.h"

#include <utility>

#include "logbook/qso_conversion.h"

namespace kelvo {

namespace {

// Cuts the row at `col` before writing, so pieces must be written left to right. Mode at column 15
// leaves a frequency nine characters after its six-character label.
void WriteToEdge(std::string& row, int col, const std::string& text, int width) {
  row.resize(static_cast<std::size_t>(col), ' ');
  row += text;
  row.resize(static_cast<std::size_t>(width), ' ');
}

}  // namespace

std::int32_t FindDupe(const RecentCallIndex& index, std::string_view call, std::int32_t ownRecNo) {
  std::int32_t found = kNoDupe;
  // The scan does not stop at a match: the last one wins, which is the highest number only while
  // the index lists contacts in ascending order.
  for (const RecentCall& node : index.Calls())
    if (node.key == call && node.number != ownRecNo) found = node.number;
  return found;
}

std::array<std::string, 3> DupeRows(std::int32_t dupeRecNo, const EntryForm& dupe, int width) {
  std::array<std::string, 3> rows;
  if (dupeRecNo == kNoDupe) {
    WriteToEdge(rows[0], 0, "DUPE QSO No:   NON", width);
    WriteToEdge(rows[1], 0, "Date:           ", width);
    WriteToEdge(rows[2], 0, "Freq: ", width);
    WriteToEdge(rows[2], 15, "Mode: ", width);
    return rows;
  }
  std::string date = dupe.date;
  // Padding to six keeps the substr calls below from throwing on a short date.
  date.resize(6, ' ');
  WriteToEdge(rows[0], 0, "DUPE QSO No:   " + std::to_string(dupeRecNo) + " ", width);
  WriteToEdge(rows[1], 0,
              "Date: " + date.substr(0, 2) + "/" + date.substr(2, 2) + "/" + date.substr(4, 2),
              width);
  WriteToEdge(rows[2], 0, "Freq: " + dupe.freq, width);
  WriteToEdge(rows[2], 15, "Mode: " + dupe.mode, width);
  return rows;
}

// A second call with the same arguments undoes the first. A field added to EntryForm takes part
// only if it gets its own line here.
void SwapWithDupe(EntryForm& form, std::int32_t& recNo, EntryForm& dupe, std::int32_t& dupeRecNo) {
  using std::swap;
  swap(form.call, dupe.call);
  swap(form.time, dupe.time);
  swap(form.date, dupe.date);
  swap(form.name, dupe.name);
  swap(form.freq, dupe.freq);
  swap(form.mode, dupe.mode);
  swap(form.qth, dupe.qth);
  swap(form.qslVia, dupe.qslVia);
  swap(form.hisRst, dupe.hisRst);
  swap(form.myRst, dupe.myRst);
  swap(form.qslSent, dupe.qslSent);
  swap(form.qslReceived, dupe.qslReceived);
  swap(form.state, dupe.state);
  swap(form.county, dupe.county);
  swap(form.awards, dupe.awards);
  swap(form.country, dupe.country);
  swap(form.remark, dupe.remark);
  swap(form.recFlags, dupe.recFlags);
  swap(recNo, dupeRecNo);
}

void ApplyDefaultReports(EntryForm& form) {
  const std::string report = DefaultReportForMode(form.mode);
  if (report.empty()) return;
  // The other default counts as untouched: with "599" due, "59" is replaced but "579" stays.
  const std::string other = report == "59" ? "599" : "59";
  for (std::string* r : {&form.hisRst, &form.myRst})
    if (r->empty() || *r == other) *r = report;
}

bool NeedsPrefixLookup(std::string_view call, std::string_view storedCall, std::int32_t recNo,
                       std::int32_t nextRecordNo) {
  // "W1AB" changed to "W1ABC" keeps its country; "W1A" changed to "W1AB" is looked up again.
  return recNo == nextRecordNo || call.substr(0, 4) != storedCall.substr(0, 4);
}

std::string IncompleteRecordText(const SaveConditions& c) {
  // Both marks are five characters wide, so the labels after them do not shift.
  auto mark = [](bool ok) { return std::string(ok ? "OK   " : "Error"); };
  return "The Log Record is Incomplete!~~Can Not Save!~~Call: " + mark(c.call) +
         "  Country: " + mark(c.country) + "~~Mode: " + mark(c.mode) +
         "     Band: " + mark(c.band) + "~~Date: " + mark(c.date) + "     Time: " + mark(c.time) +
         "~~";
}

}  // namespace kelvo
