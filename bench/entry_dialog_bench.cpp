// The record edit dialog on a logbook of a million contacts: the time from
// the Tab that leaves the call field to the redrawn dialog (checks, QSL
// manager, duplicate search over the recent calls, country lookup, band
// status and zone grid), and from Save to the cleared dialog. The save
// forces the contact to the disk; that sync is measured on its own and
// reported apart.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "entry/views/qso_edit_dialog.h"
#include "lists/views/dialog_country_chooser.h"
#include "logbook/qso_record.h"
#include "tui/testing/test_session.h"

using namespace kelvo;
using Timer = std::chrono::steady_clock;

namespace {

constexpr int kContacts = 1'000'000;
constexpr int kRounds = 200;
constexpr double kTargetMs = 5.0;

double Ms(Timer::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double Percentile95(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() * 95 / 100];
}

// Appends the contacts to the new logbook's file in one stream.
void FillLogBook(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  std::vector<char> chunk;
  chunk.reserve(125 * 10000);
  for (int n = 1; n <= kContacts; ++n) {
    QsoRecord rec;
    rec.Call = "W" + std::to_string(n % 10) + "A" + std::string(1, static_cast<char>('A' + n % 26)) +
               std::string(1, static_cast<char>('A' + (n / 26) % 26));
    rec.Mode = n % 2 ? "SSB" : "CW";
    rec.Freq = n % 3 ? "14.200" : "7.010";
    rec.Name = "Op";
    rec.Hour = 10;
    rec.Month = 7;
    rec.Day = 4;
    rec.Year = 94;
    rec.HisRst = rec.MyRst = 59;
    rec.Country = "Wland";
    rec.CqZone = 5;
    rec.ItuZone = 8;
    rec.MemoRef = -1;
    QsoBytes b = EncodeQsoRecord(rec);
    chunk.insert(chunk.end(), b.begin(), b.end());
    if (chunk.size() >= 125 * 10000) {
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      chunk.clear();
    }
  }
  out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/kelvo-entry-bench-XXXXXX";
  std::string dir = std::string(mkdtemp(tmpl)) + "/";
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  SetupData setup;
  CountryList countries;
  countries.AddRow({"W00", "WZZ", "Wland", "", "NA", "08", "05", "40.0", "-75.0"});
  countries.AddRow({"K00", "KZZ", "Kland", "", "NA", "07", "04", "40.0", "-90.0"});
  LogBookFile log;
  log.SetLogPath(dir, "BIG.KLV");
  if (!log.OpenLogBook(bands, modes, lists)) return 1;
  log.CloseLogBook();
  FillLogBook(dir + "BIG.KLV");
  if (!log.OpenLogBook(bands, modes, lists)) return 1;
  std::printf("entry dialog on %d contacts (recent calls indexed: %zu)\n", log.NextRecordNo() - 1,
              log.RecentCalls().Calls().size());

  LogSummary summary;
  summary.FindOrAddCountryCounts("Wland", "NA").counts.At(1, 5) = {500, 100};
  GreatCircleData greatCircle;
  CheckState checks;
  CountryLookupState lookup;
  EntryFlags flags;
  std::vector<double> leaveCall, save;

  tui::testing::TestSession s;
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    lists_views::CountryDialogContext dialogs{app, countries, dir};
    lists_views::DialogCountryChooser chooser(dialogs);
    EntryContext ctx{app,       log, summary,     countries, chooser, bands, lists, setup,
                     s.Clock(), {},  greatCircle, checks,    lookup,  flags};
    OpenQsoEditor(ctx, log.NextRecordNo());
  });
  for (int round = 0; round < kRounds; ++round) {
    s.Press(KeyInput{KeyCode::Char, 'c', kModAlt});
    // Alternate countries so that every round looks one up.
    s.Type(round % 2 ? "K1ABC" : "W1AAB");
    auto t0 = Timer::now();
    s.Press(KeyCode::Tab);
    auto t1 = Timer::now();
    s.Type("SSB");
    s.Press(KeyCode::Tab);
    s.Type("14.200");
    auto t2 = Timer::now();
    s.Press(KeyInput{KeyCode::Char, 'a', kModAlt});
    auto t3 = Timer::now();
    leaveCall.push_back(Ms(t1 - t0));
    save.push_back(Ms(t3 - t2));
    if (round == 0 && log.NextRecordNo() != kContacts + 2) {
      for (const std::string& row : s.Rows()) std::printf("%s\n", row.c_str());
      std::printf("the first save did not store the contact\n");
      return 1;
    }
  }
  s.Press(KeyCode::Esc);
  s.Finish();

  // The sync that each save ends with, alone.
  std::vector<double> sync;
  for (int i = 0; i < kRounds; ++i) {
    auto t0 = Timer::now();
    log.SyncLogBook();
    sync.push_back(Ms(Timer::now() - t0));
  }
  double saveMedian = Median(save), syncMedian = Median(sync);
  std::printf("leave call field -> redrawn dialog: median %.3f ms, p95 %.3f ms (target < %.0f ms)\n",
              Median(leaveCall), Percentile95(leaveCall), kTargetMs);
  std::printf("save -> cleared dialog: median %.3f ms with sync, sync alone median %.3f ms, "
              "without sync ~%.3f ms (target < %.0f ms)\n",
              saveMedian, syncMedian, std::max(0.0, saveMedian - syncMedian), kTargetMs);
  std::printf("contacts now %d\n", log.NextRecordNo() - 1);
  log.CloseLogBook();
  std::filesystem::remove_all(dir);
  return 0;
}
