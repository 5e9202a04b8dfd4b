// The record edit dialog on a logbook of a million contacts with the
// shipped country list: the time from the Tab that leaves the call field
// to the redrawn dialog (checks, QSL manager, duplicate search over the
// recent calls, country lookup, band status and zone grid), and from Save
// to the cleared dialog. The save forces the contact to the disk; that sync
// is also measured on its own, each time with one contact written and not
// yet synced, after the generated logbook was already on the disk.
//   entry_dialog_bench [country list directory]
// Targets: leaving the call field < 5 ms; save < 5 ms (median).
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_logbook.h"
#include "bench/bench_report.h"
#include "entry/views/qso_edit_dialog.h"
#include "lists/country_list.h"
#include "lists/country_lookup.h"
#include "lists/views/dialog_country_chooser.h"
#include "logbook/qso_record.h"
#include "tui/testing/test_session.h"

namespace kelvo::bench {
namespace {

constexpr int kContacts = 1'000'000;
constexpr int kRounds = 200;
constexpr double kTargetMs = 5.0;

// Calls of several countries, typed in turn so that every round looks a
// country up; W1AAB has earlier contacts in the logbook.
const char* const kTypedCalls[] = {"W1AAB",  "DL1ABC", "JA1XYZ", "G4ABC",
                                   "VK2ABC", "K1ABC",  "PY2AA",  "ZS6BB"};

class NoNotices : public Notifier {
 public:
  std::uint16_t Notify(const std::string&, const std::string&, std::uint16_t) override {
    return kNoticeOk;
  }
};

// The country the list gives a call, as the dialog will find it.
std::optional<CountryEntry> CountryOf(const CountryList& list, const std::string& call) {
  CountryCandidates candidates;
  if (FindCandidates(list, LookupKey(call), candidates) != 1) return std::nullopt;
  return candidates.slots[0];
}

int Run(const std::string& listDir) {
  NoNotices notices;
  CountryList countries = LoadCountryList(listDir, notices);
  if (countries.Empty()) return CannotRun("entry_dialog_bench", "no DXCC.LST in " + listDir);
  std::vector<CountryEntry> typedCountries;
  for (const char* call : kTypedCalls) {
    auto country = CountryOf(countries, call);
    if (!country)
      return CannotRun("entry_dialog_bench", std::string("no single country for ") + call);
    typedCountries.push_back(*country);
  }
  const CountryEntry usa = typedCountries[0];

  BenchDir dir;
  const bool made = GenerateLogBook(
      dir.Path(), "BIG.KLV", kContacts, [&](std::int32_t n, QsoRecord& rec, std::string&) {
        rec.Call = "W" + std::to_string(n % 10) + "A" +
                   std::string(1, static_cast<char>('A' + n % 26)) +
                   std::string(1, static_cast<char>('A' + (n / 26) % 26));
        rec.Mode = n % 2 ? "SSB" : "CW";
        rec.Freq = n % 3 ? "14.200" : "7.010";
        rec.Name = "Op";
        rec.Hour = 10;
        rec.Month = 7;
        rec.Day = 4;
        rec.Year = 94;
        rec.HisRst = rec.MyRst = 59;
        rec.Country = usa.name;
        rec.CqZone = static_cast<std::uint8_t>(std::stoi(usa.cqZone));
        rec.ItuZone = static_cast<std::uint8_t>(std::stoi(usa.ituZone));
      });
  if (!made) return CannotRun("entry_dialog_bench", "cannot write the logbook in " + dir.Path());
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  SetupData setup;
  LogBookFile log;
  log.SetLogPath(dir.Path(), "BIG.KLV");
  if (!log.OpenLogBook(bands, modes, lists))
    return CannotRun("entry_dialog_bench", "cannot open the logbook");
  std::printf("entry_dialog_bench: %d contacts (recent calls indexed: %zu), %zu countries\n",
              log.NextRecordNo() - 1, log.RecentCalls().Calls().size(),
              countries.Countries().size());

  LogSummary summary;
  for (const CountryEntry& c : typedCountries)
    summary.FindOrAddCountryCounts(c.name, c.continent).counts.At(1, 5) = {500, 100};
  GreatCircleData greatCircle;
  CheckState checks;
  CountryLookupState lookup;
  EntryFlags flags;
  std::vector<double> leaveCall, save;
  bool firstSaveStored = true;

  test::TestSession s;
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    lists_views::CountryDialogContext dialogs{app, countries, dir.Path()};
    lists_views::DialogCountryChooser chooser(dialogs);
    EntryContext ctx{app,   log,       summary, countries,   chooser, bands,  lists,
                     setup, s.Clock(), {},      greatCircle, checks,  lookup, flags};
    OpenQsoEditor(ctx, log.NextRecordNo());
  });
  for (int round = 0; round < kRounds; ++round) {
    s.Press(KeyInput{KeyCode::Char, 'c', kModAlt});
    s.Type(kTypedCalls[round % std::size(kTypedCalls)]);
    auto t0 = Clock::now();
    s.Press(KeyCode::Tab);
    leaveCall.push_back(MillisecondsSince(t0));
    s.Type("SSB");
    s.Press(KeyCode::Tab);
    s.Type("14.200");
    auto t2 = Clock::now();
    s.Press(KeyInput{KeyCode::Char, 'a', kModAlt});
    save.push_back(MillisecondsSince(t2));
    if (round == 0 && log.NextRecordNo() != kContacts + 2) {
      for (const std::string& row : s.Rows()) std::printf("%s\n", row.c_str());
      firstSaveStored = false;
      break;
    }
  }
  s.Press(KeyCode::Esc);
  s.Finish();

  // The sync that each save ends with, alone: one contact written without
  // it, then timed.
  std::vector<double> sync;
  bool synced = true;
  for (int i = 0; i < kRounds && firstSaveStored; ++i) {
    EntryForm form;
    form.call = std::string("K1ABC");
    form.mode = std::string("SSB");
    form.freq = std::string("14.200");
    form.remark = "sync " + std::to_string(i);
    synced = synced && log.StoreQso(form, log.NextRecordNo(), SyncMode::Deferred);
    auto t0 = Clock::now();
    synced = synced && log.SyncLogBook();
    sync.push_back(MillisecondsSince(t0));
  }

  Report report("entry_dialog_bench");
  report.Require("the first save stored the contact", firstSaveStored);
  report.Require("every contact of the sync runs was stored and synced", synced);
  report.Below("leave call field -> redrawn dialog, median", Median(leaveCall), kTargetMs, "ms");
  report.Figure("leave call field -> redrawn dialog, p95", Percentile95(leaveCall), "ms");
  const double saveMedian = Median(save), syncMedian = Median(sync);
  report.Below("save -> cleared dialog (with its sync), median", saveMedian, kTargetMs, "ms");
  report.Figure("save -> cleared dialog, p95", Percentile95(save), "ms");
  report.Figure("sync of one new contact alone, median", syncMedian, "ms");
  report.Figure("sync of one new contact alone, p95", Percentile95(sync), "ms");
  report.Figure("save without its sync (difference of medians)",
                std::max(0.0, saveMedian - syncMedian), "ms");
  std::printf("  contacts now %d\n", log.NextRecordNo() - 1);
  log.CloseLogBook();
  return report.Finish();
}

}  // namespace
}  // namespace kelvo::bench

int main(int argc, char** argv) {
  return kelvo::bench::Run(kelvo::bench::DirectoryArgument(argc, argv, 1, KELVO_DATA_OUT));
}
