// Logbooks in temporary directories with a small country list, contacts
// saved the way the record edit dialog saves them, and the ADIF import run
// on them with an unattended country lookup.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "adif/adif_reader.h"
#include "adif/import_adif.h"
#include "adif/unattended_chooser.h"
#include "lists/country_list.h"
#include "summary/rebuild_summary.h"
#include "summary/summary_files.h"
#include "tests/summary/summary_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvo::test {

// The range of Tiny Isle lies inside that of Ruritania, so a call such as QH6AB falls in both
// rows, while QX1AB falls in Ruritania alone.
inline CountryList SmallCountryList() {
  CountryList list;
  list.AddRow(CountryRow("DA00", "DRZZ", "Fredonia", "EU", "14", "28"));
  list.AddRow(CountryRow("Q00", "QZZ", "Ruritania", "AS", "24", "44"));
  list.AddRow(CountryRow("QH60", "QH6Z", "Tiny Isle", "OC", "31", "61"));
  list.AddRow(CountryRow("K00", "KZZ", "U.S.A.", "NA", "05", "08"));
  return list;
}

// One open logbook with its statistics.
struct OpenLog {
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  LogBookFile log;
  LogSummary summary;
  CountryLookupState lookup;
  CountryCandidates candidates;
  UnattendedChooser chooser;
  CheckState checks;
  DxccNumbers dxcc;  // none unless a test adds them

  bool Open(const std::string& dir, const std::string& name = "LOG.KLV") {
    log.SetLogPath(dir, name);
    if (!log.OpenLogBook(bands, modes, lists)) return false;
    // The paths come from the log, so it has to be open under its name first. The lookup is then
    // reset, so that nothing found for an earlier logbook carries over.
    LoadSummary(summary, SummaryPathsOf(log));
    lookup.Reset();
    return true;
  }
  void Close() {
    // Makes a second Close harmless. The statistics are saved while the log is still open, and a
    // later Open on the same directory loads them again.
    if (!log.LogIsOpen()) return;
    EXPECT_TRUE(SaveSummary(summary, SummaryPathsOf(log)).saved);
    log.CloseLogBook();
  }
  SummaryContext Counting(const CountryList& countries) {
    return {summary, countries, lookup, chooser, bands, lists, checks};
  }

  // Saved as the record edit dialog saves a new contact.
  std::int32_t SaveNew(const CountryList& countries, EntryForm form) {
    // The form is the caller's copy, so the country filled in here does not show in the test's own
    // form. The lookup must run before TakeLookedUpCountry, which reads its result from the shared
    // lookup state.
    SummaryContext ctx = Counting(countries);
    LookupByPrefix(countries, form.call, lookup, candidates, chooser);
    CheckAllFields(form.call, form.mode, form.freq, form.date, form.time, bands, lists, checks);
    TakeLookedUpCountry(lookup, form);
    // Taken before the contact is stored, as this is the number it is stored under and the one
    // Delete needs later.
    const std::int32_t n = log.NextRecordNo();
    EXPECT_TRUE(log.StoreQso(form, n));
    AddContactCounts(ctx, form);
    return n;
  }
  // Deleted as the dialog deletes one.
  void Delete(const CountryList& countries, std::int32_t n) {
    SummaryContext ctx = Counting(countries);
    EntryForm form;
    ASSERT_TRUE(log.ReadQso(form, n));
    // Copied before the marked record is stored, so the counts are taken off for the contact as it
    // stood, without the deleted bit. The record keeps its number; it is marked, not removed.
    const QsoRecord stored = log.RecordBuffer();
    form.recFlags |= kDeletedBit;
    ASSERT_TRUE(log.StoreQso(form, n));
    RemoveContactCounts(ctx, stored);
  }

  ImportResult Import(const CountryList& countries, const std::string& path,
                      const ImportOptions& options = {}, ImportListener* listener = nullptr) {
    SummaryContext ctx = Counting(countries);
    ImportContext import{log, ctx, modes, dxcc, {}};
    NoProgress progress;
    return ImportAdif(import, path, options, progress, listener);
  }
};

class NoProgressSummary : public SummaryProgress {
 public:
  void SetProgressTotal(std::int32_t) override {}
  void SetProgressValue(std::int32_t) override {}
};

// Keeps the notes in the order they came, so tests can count them and pick one by its index. They
// are not cleared between imports; use a new listener for each.
class RecordingListener : public ImportListener {
 public:
  void Note(const ImportNote& note) override { notes.push_back(note); }
  std::vector<ImportNote> notes;
};

// Reports and QSL marks are filled in alike for all contacts, so a test names just what it is
// about; the fields not set here keep the defaults of EntryForm.
inline EntryForm Contact(const std::string& call, const std::string& mode, const std::string& freq,
                         const std::string& date = "070494", const std::string& time = "1234") {
  EntryForm f;
  f.call = call;
  f.mode = mode;
  f.freq = freq;
  f.date = date;
  f.time = time;
  f.hisRst = "59";
  f.myRst = "59";
  f.qslSent = "N";
  f.qslReceived = "N";
  return f;
}

// The records of an ADIF file as (upper-case name -> value), the first
// field of each name; fields with empty values (and records of nothing
// else) left out unless `withEmpty`.
using AdifFields = std::map<std::string, std::string>;
inline std::vector<AdifFields> AdifRecordsOf(const std::string& path, bool withEmpty = false) {
  std::vector<AdifFields> out;
  const int fd = open(path.c_str(), O_RDONLY);
  EXPECT_GE(fd, 0) << path;
  AdifReader reader(fd);
  AdifRecord record;
  while (reader.Next(record)) {
    AdifFields f;
    for (const AdifField& field : record.fields)
      if (withEmpty || !field.value.empty())
        f.emplace(std::string(field.name), std::string(field.value));
    if (withEmpty || !f.empty()) out.push_back(f);
  }
  close(fd);
  return out;
}

}  // namespace kelvo::test
