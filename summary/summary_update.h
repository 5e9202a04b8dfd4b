// Counting one contact into the statistics and un-counting it again.
//
// One order everywhere: a contact is stored first and counted once it is
// on disk; a store that fails changes no count. So the counters always
// equal what a rebuild of the logbook on disk gives:
// - a new contact (the dialog's Save, each contact of a merge):
//   TakeLookedUpCountry into the form, StoreQso, then AddContactCounts;
// - an edited live contact: keep a copy of the stored version, then as a
//   new contact, then RemoveContactCounts of the copy (after
//   AddContactCounts: un-counting checks and looks up the old version and
//   so overwrites the check state and the lookup the adding reads);
// - saving a deleted contact (which undeletes it): as a new contact;
// - deleting a live contact: StoreQso flagged, then RemoveContactCounts of
//   the stored version.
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

// Writes the name and zone texts of the last lookup's current country into
// the form, so that the stored contact carries the country it is counted
// under. Done before the contact is stored.
void TakeLookedUpCountry(const CountryLookupState& lookup, EntryForm& form);

// Counts a stored contact under the current country of the last lookup and
// under checks.CurrentMode / CurrentBand (confirmed when its QSL received
// is "Y"). Does nothing unless the call, mode and frequency checks hold.
// Zones outside 1..40 and 1..90 ("**", "00") count nowhere; a country with
// an empty name counts in its zones only.
void AddContactCounts(SummaryContext& ctx, const EntryForm& stored);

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
void CountContact(LogSummary& summary, CountryCounts* country, long cqZone, long ituZone, int mode,
                  int band, bool confirmed, int delta);

// Two-digit text of a stored zone ("05"; 0 gives "00").
std::string ZoneText(std::uint8_t zone);

}  // namespace kelvo
