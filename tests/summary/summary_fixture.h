// A real logbook in a temporary directory with a small country list and the
// statistics beside it, and the call sequences the record edit dialog runs
// when it saves, edits, deletes and undeletes a contact.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/country_list.h"
#include "lists/country_lookup.h"
#include "logbook/logbook_file.h"
#include "summary/rebuild_summary.h"
#include "summary/summary_update.h"
#include "tests/support/temp_dir.h"

namespace kelvo::test {

// Answers the lookups' questions the way a test asks: a fixed slot when
// several countries match, Escape in the New Country dialog.
class ScriptedChooser : public CountryChooser {
 public:
  std::size_t ChooseCountry(const CountryCandidates&) override {
    ++chooseCalls;
    return slot;
  }
  bool AddCountry(const std::string& key, CountryEntry&) override {
    addKeys.push_back(key);
    return false;
  }
  std::size_t slot = 1;
  int chooseCalls = 0;
  std::vector<std::string> addKeys;
};

class RecordedProgress : public SummaryProgress {
 public:
  void SetProgressTotal(std::int32_t total) override { calls.push_back(-total); }
  void SetProgressValue(std::int32_t current) override { calls.push_back(current); }
  std::vector<std::int32_t> calls;  // totals negated
};

inline CountryEntry CountryRow(const std::string& from, const std::string& to,
                               const std::string& name, const std::string& continent,
                               const std::string& cq, const std::string& itu) {
  CountryEntry e;
  e.prefixFrom = from;
  e.prefixTo = to;
  e.name = name;
  e.continent = continent;
  e.cqZone = cq;
  e.ituZone = itu;
  e.latitude = "10.0";
  e.longitude = "20.0";
  return e;
}

// The tests read and drive the fixture's state directly.
struct SummaryFixture : ::testing::Test {
  void SetUp() override {
    countries.AddRow(CountryRow("DA00", "DRZZ", "Fredonia", "EU", "14", "28"));
    countries.AddRow(CountryRow("Q00", "QZZ", "Ruritania", "AS", "24", "44"));
    countries.AddRow(CountryRow("QH60", "QH6Z", "Tiny Isle", "OC", "31", "61"));
    log.SetLogPath(dir.Path(), "LOG.KLV");
    ASSERT_TRUE(log.OpenLogBook(bands, modes, lists));
    paths = SummaryPathsOf(log);
  }

  EntryForm Form(const std::string& call, const std::string& mode, const std::string& freq,
                 const std::string& qslReceived = "N") {
    EntryForm f;
    f.call = call;
    f.mode = mode;
    f.freq = freq;
    f.time = "1234";
    f.date = "070494";
    f.hisRst = "59";
    f.myRst = "59";
    f.qslSent = "N";
    f.qslReceived = qslReceived;
    return f;
  }

  // What the dialog has done by the time "Save" is pressed: the call's
  // country looked up, all five fields checked.
  void EnterFields(EntryForm& form) {
    LookupByPrefix(countries, form.call, lookup, candidates, chooser);
    CheckAllFields(form.call, form.mode, form.freq, form.date, form.time, bands, lists, checks);
  }

  std::int32_t SaveNew(EntryForm form) {
    EnterFields(form);
    TakeLookedUpCountry(lookup, form);
    const std::int32_t n = log.NextRecordNo();
    EXPECT_TRUE(log.StoreQso(form, n));
    AddContactCounts(ctx, form);
    return n;
  }

  // Loads contact n, lets `edit` change the form, saves it back.
  template <typename Edit>
  void SaveEdited(std::int32_t n, Edit edit) {
    EntryForm form;
    ASSERT_TRUE(log.ReadQso(form, n));
    const QsoRecord old = log.RecordBuffer();
    edit(form);
    EnterFields(form);
    TakeLookedUpCountry(lookup, form);
    ASSERT_TRUE(log.StoreQso(form, n));
    AddContactCounts(ctx, form);
    RemoveContactCounts(ctx, old);
  }

  void Delete(std::int32_t n) {
    EntryForm form;
    ASSERT_TRUE(log.ReadQso(form, n));
    const QsoRecord old = log.RecordBuffer();
    form.recFlags |= kDeletedBit;
    ASSERT_TRUE(log.StoreQso(form, n));
    RemoveContactCounts(ctx, old);
  }

  void Undelete(std::int32_t n) {
    EntryForm form;
    ASSERT_TRUE(log.ReadQso(form, n));
    form.recFlags &= static_cast<std::uint8_t>(~kDeletedBit);
    EnterFields(form);
    TakeLookedUpCountry(lookup, form);
    ASSERT_TRUE(log.StoreQso(form, n));
    AddContactCounts(ctx, form);
  }

  const CountryCounts* Node(const std::string& name) const {
    std::size_t i = summary.FindCountryNode(name);
    return i == LogSummary::kNone ? nullptr : &summary.Countries()[i];
  }

  CountPair CountryAt(const std::string& name, int mode, int band) const {
    const CountryCounts* node = Node(name);
    return node ? node->counts.At(mode, band) : CountPair{};
  }

  test::TempDir dir;
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  LogBookFile log;
  CountryList countries;
  CountryLookupState lookup;
  CountryCandidates candidates;
  ScriptedChooser chooser;
  CheckState checks;
  LogSummary summary;
  SummaryPaths paths;
  SummaryContext ctx{summary, countries, lookup, chooser, bands, lists, checks};
};

// Mode and band indices of the default tables.
constexpr int kSsb = 1, kCw = 2;
constexpr int k40m = 3, k20m = 5;

}  // namespace kelvo::test
