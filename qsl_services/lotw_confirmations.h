// Taking a LoTW report into the open logbook: each confirmation matched to
// its contact (confirmation_match.h) sets the contact's QSL-received flag,
// stored as an edit of the contact and counted as one (the statistics then
// count it once), and keeps LOTW_QSL_RCVD and LOTW_QSLRDATE; the report's
// APP_LoTW_LASTQSL is kept for the logbook, for the next query. A record
// that matches no contact is listed with its reason and changes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lists/qsl_managers.h"
#include "logbook/logbook_file.h"
#include "qsl_services/confirmation_match.h"
#include "qsl_services/lotw_report.h"
#include "qsl_services/service_marks.h"
#include "summary/summary_update.h"

namespace kelvo {

struct UnmatchedConfirmation {
  std::int64_t line = 0;
  std::string call;
  std::string reason;
};

// What the new confirmations changed for one award on one band and mode
// ("DXCC 20m CW: 112 → 113 confirmed").
struct AwardChange {
  std::string award;  // "DXCC", "WAZ" (CQ zones), "ITU" (ITU zones)
  std::string band;   // as the band row is named in ADIF ("20m"), empty for all bands
  std::string mode;   // the logbook's mode name, empty for all modes
  std::int64_t before = 0, after = 0;
  std::string Text() const;  // UTF-8
};

struct ConfirmationResult {
  std::int64_t records = 0;
  std::int64_t newlyConfirmed = 0;
  std::int64_t alreadyConfirmed = 0;
  std::vector<UnmatchedConfirmation> unmatched;
  std::vector<AwardChange> awards;
  std::vector<std::int32_t> confirmedContacts;  // newly confirmed, in report order
  // Everything was stored. False: `failure` says what could not be (a full
  // disk); the confirmations already stored stay, counted, and the next
  // report is asked for from the same date, so nothing is lost.
  bool ok = false;
  std::string failure;
};

struct ConfirmationContext {
  LogBookFile& log;  // open for writing
  SummaryContext& counting;
  const ModeTable& modes;
  ServiceMarks& kept;
  QslManagerLookup qslManager;  // may be empty
};

// Takes the records of a report that `report.ok` says is whole. `today`
// (YYYYMMDD) stands in for a record without QSLRDATE.
ConfirmationResult TakeConfirmations(ConfirmationContext& ctx, const LotwReport& report,
                                     const std::string& today);

// The same with an index of the logbook made beforehand.
ConfirmationResult TakeConfirmations(ConfirmationContext& ctx, const LotwReport& report,
                                     const std::string& today, const ContactTimeIndex& index);

}  // namespace kelvo
