// Counting one contact into the statistics and un-counting it again. The
// callers keep the counters equal to what a rebuild would give:
// - a new contact: AddContactCounts of the form, then the contact is stored;
// - an edited live contact: AddContactCounts of the edited form, then
//   RemoveContactCounts of the old version (still in the record buffer),
//   then the contact is stored;
// - saving a deleted contact (which undeletes it): AddContactCounts only;
// - deleting a live contact: RemoveContactCounts, then it is stored flagged;
// - merging: AddContactCounts for each appended contact.
#pragma once

#include <string>

#include "checks/field_checks.h"
#include "lists/country_list.h"
#include "lists/country_lookup.h"
#include "logbook/entry_form.h"
#include "logbook/logbook_file.h"
#include "logbook/qso_record.h"
#include "setup/band_mode_tables.h"
#include "summary/log_summary.h"
#include "summary/summary_files.h"

namespace kelvo {

// What counting needs besides the counters: the country list with the
// state of the last lookup and the operator's answers to it, the band and
// mode tables, and the check state the counts are filed under. All owned by
// the caller; the entry dialog passes its own lookup and check state.
struct SummaryContext {
  LogSummary& summary;
  const CountryList& countries;
  CountryLookupState& lookup;
  CountryChooser& chooser;
  const BandTable& bands;
  const NameLists& lists;
  CheckState& checks;
};

// The statistics files beside the open logbook.
SummaryPaths SummaryPathsOf(const LogBookFile& log);

// Counts the contact under the current country of the last lookup and under
// checks.CurrentMode / CurrentBand, and writes that country's name and zone
// texts into the form so the stored contact carries them. Does nothing
// unless the call, mode and frequency checks hold. Zones outside 1..40 and
// 1..90 ("**", "00") count nowhere; a country with an empty name counts in
// its zones only.
void AddContactCounts(SummaryContext& ctx, EntryForm& form);

// Takes back the last AddContactCounts of `form` (same country, zones,
// mode and band), for a contact that then could not be stored.
void TakeBackContactCounts(SummaryContext& ctx, const EntryForm& form);

// Un-counts a stored contact (the record buffer): checks its call, mode and
// frequency, looks its country up by name and zones, and lowers the counts
// of that country and of the zones stored in the record. Nothing happens
// when one of the three checks fails. Counts may go below zero.
void RemoveContactCounts(SummaryContext& ctx, const QsoRecord& stored);

// The counting step itself: `delta` (+1 or -1) on the worked count of
// (mode, band), and on the confirmed count when `confirmed`, in `country`
// when it is not null and its name is not empty, in CQ zone `cqZone` when
// 1..40 and in ITU zone `ituZone` when 1..90. Indices out of range count
// nowhere.
void CountContact(LogSummary& summary, CountryCounts* country, long cqZone, long ituZone,
                  int mode, int band, bool confirmed, int delta);

// Two-digit text of a stored zone ("05"; 0 gives "00").
std::string ZoneText(std::uint8_t zone);

}  // namespace kelvo
