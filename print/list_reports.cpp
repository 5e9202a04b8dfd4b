/*
 * Turns award results into finished text lines and feeds them to a print job. The heading and body
 * functions touch no printer, and the two award lists share ListHeading and Marks so that band
 * names stand over their marks. PrintListReport takes a matching heading and body and uses the
 * job's LineCounter to tell where a page begins and when it is full.
 */
#include "print/list_reports.h"

#include "print/line_text.h"
#include "stats/figure_text.h"

namespace kelvo::print {

namespace {

using stats::FigureText;

// The marks of the thirteen bands separated by three blanks.
template <typename Mark>
std::string Marks(Mark mark) {
  // Calls mark with band numbers from 1. With marks of one character, band k starts 4 * (k - 1)
  // characters in, the same step of four that ListHeading uses for the names.
  std::string out;
  for (int k = 1; k <= kBandCount; ++k) {
    if (k > 1) out += "   ";
    out += mark(k);
  }
  return out;
}

// The heading of both state and country lists: line 1 and 3 with a second
// text from `rightColumn`, line 5 with the band names from column
// `firstBand` + 4k.
ReportLines ListHeading(const std::string& first, const std::string& third, std::size_t rightColumn,
                        const std::string& rightFirst, const std::string& rightThird,
                        std::size_t countryColumn, std::size_t bandBase, std::size_t ruleLength,
                        const NameLists& names) {
  std::string line1 = first;
  AppendAtColumn(line1, rightColumn, rightFirst);
  std::string line3 = third;
  AppendAtColumn(line3, rightColumn, rightThird);
  std::string line5;
  AppendAtColumn(line5, countryColumn, "Country");
  for (int k = 1; k <= kBandCount; ++k)
    AppendAtColumn(line5, bandBase + 4 * static_cast<std::size_t>(k), names.Band(k));
  return {line1, "", line3, "", line5, std::string(ruleLength, '-')};
}

}  // namespace

ReportLines AwardListHeading(const stats::AwardList& list, const std::string& awardName, int mode,
                             const ReportHeading& h) {
  // The body puts 3 + 1 + 15 + 2 = 21 characters before the first mark, so band 1 belongs in
  // column 22, which is 18 + 4.
  return ListHeading(awardName + " Cantry List of " + h.ownCall,
                     "Mode " + h.names.Mode(mode) + "  No of Cantries WKD - " +
                         FigureText(list.worked) + " CFM - " + FigureText(list.confirmed),
                     50, "Log used - " + h.logFileName, "As of -  " + h.reportDate, 5, 18, 72,
                     h.names);
}

ReportLines AwardListBody(const stats::AwardList& list) {
  ReportLines lines;
  int n = 0;
  for (const stats::AwardLine& line : list.lines) {
    ++n;
    lines.push_back(PadTo(std::to_string(n), 3) + " " + PadTo(line.country, 15) + "  " +
                    Marks([&](int k) { return line.marks[static_cast<std::size_t>(k - 1)]; }));
  }
  return lines;
}

ReportLines StateListHeading(const stats::StateMarks& marks, int mode, const ReportHeading& h) {
  // Here the body has 2 + 1 + 14 + 3 = 20 characters before the marks, hence band 1 in column 17 +
  // 4 = 21.
  return ListHeading(
      "US State List of " + h.ownCall,
      "Mode " + h.names.Mode(mode) + "  No of States WKD - " + FigureText(marks.statesWorked) +
          "  CFM - " + FigureText(marks.statesConfirmed),
      49, "Log used - " + h.logFileName, "As of -  " + h.reportDate, 4, 17, 71, h.names);
}

ReportLines StateListBody(const stats::StateMarks& marks) {
  ReportLines lines;
  for (int s = 1; s <= stats::kUsStateCount; ++s)
    lines.push_back(PadTo(std::to_string(s), 2) + " " +
                    PadTo(stats::kUsStates[static_cast<std::size_t>(s - 1)].name, 14) + "   " +
                    Marks([&](int k) { return marks.Mark(s, k); }));
  return lines;
}

ReportLines StateRecordsHeading(int mode, const ReportHeading& h) {
  return {"        US Sates Log Records of " + h.ownCall + "  Mode " + h.names.Mode(mode),
          "        Log Used - " + h.logFileName + "    " + "As of - " + h.reportDate,
          "",
          "QSO     Date     Satation",
          "No.     mm/dd/yy Call       Time  Mode Freq    State",
          ""};
}

ReportLines StateRecordsBody(const stats::StateTables& tables, int mode,
                             const PrintSource& source) {
  ReportLines lines;
  EntryForm form;
  for (int m = stats::FirstMode(mode); m <= stats::LastMode(mode); ++m)
    for (int b = 1; b <= kBandCount; ++b)
      for (int s = 1; s <= stats::kUsStateCount; ++s) {
        const std::int32_t n = tables.At(s, m, b).confirmingContact;
        // A cell without a positive contact number, or whose contact cannot be read, gives no
        // line. The form is reused, so it counts only after a successful read.
        if (n <= 0 || !ReadContactForm(source, n, form)) continue;
        lines.push_back(PadTo(std::to_string(n), 7) + " " + DateWithSlashes(form.date) + " " +
                        PadCut(form.call, 10, 10) + " " + TimeWithColon(form.time) + " " +
                        PadTo(form.mode, 4) + " " + PadTo(form.freq, 7) + " " +
                        std::string(stats::kUsStates[static_cast<std::size_t>(s - 1)].name));
      }
  return lines;
}

void PrintListReport(PrintJob& job, const ReportLines& heading, const ReportLines& body) {
  for (const std::string& line : body) {
    // The heading waits for a body line, so an empty body prints nothing and no page holds a
    // heading alone.
    if (job.LineCounter() == 1)
      for (const std::string& h : heading) job.Put(h);
    job.Put(line);
    // The test is for equality, so LinesPerPage must be at least kListPageMinimum: after the
    // heading and one line the counter is already 8. With 66 lines a page carries 6 + 59 lines.
    if (job.LineCounter() == job.LinesPerPage() && job.PrintPage() == PrintResult::Stopped) return;
  }
  // A page just sent leaves the counter at 1, so no blank page follows a body that ends exactly
  // with a page.
  if (job.LineCounter() > 1) job.PrintPage();
}

}  // namespace kelvo::print
