// The reports of the award windows that run over several pages: the
// country award list, the US state list and the contacts that confirm each
// state. Every page starts with six heading lines; a page is sent when
// LineCounter reaches LinesPerPage, so it carries LinesPerPage - 1 lines.
#pragma once

#include <string>

#include "print/contact_reader.h"
#include "print/reports.h"
#include "stats/award_list.h"
#include "stats/us_states_award.h"

namespace kelvo::print {

constexpr int kListHeadingLines = 6;
// Six heading lines and one list line, and the line that stays blank.
constexpr int kListPageMinimum = kListHeadingLines + 2;

ReportLines AwardListHeading(const stats::AwardList& list, const std::string& awardName, int mode,
                             const ReportHeading& heading);
ReportLines AwardListBody(const stats::AwardList& list);

ReportLines StateListHeading(const stats::StateMarks& marks, int mode,
                             const ReportHeading& heading);
ReportLines StateListBody(const stats::StateMarks& marks);

ReportLines StateRecordsHeading(int mode, const ReportHeading& heading);
// One line per confirming contact: band by band, state by state (for "Mix"
// mode by mode outermost); a contact confirming several cells prints once
// for each.
ReportLines StateRecordsBody(const stats::StateTables& tables, int mode, const PrintSource& source);

// Prints the body lines, each page under the heading; the job goes on after
// a cancelled page and ends only when the printer fails.
void PrintListReport(PrintJob& job, const ReportLines& heading, const ReportLines& body);

}  // namespace kelvo::print
