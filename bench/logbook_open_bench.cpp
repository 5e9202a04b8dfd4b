// How fast a large logbook opens, reads and scans: a logbook of 1,000,000
// contacts (a third with remarks) is written to the disk, then opened, read
// at random and scanned whole; then contacts are appended, each synced.
// The generated logbook is on the disk before the first store, so each
// store's sync writes that contact only.
// Targets: open < 50 ms; a random read < 10 us; peak memory < 50 MB.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_logbook.h"
#include "bench/bench_report.h"
#include "logbook/logbook_file.h"

namespace kelvo::bench {
namespace {

constexpr std::int32_t kContacts = 1'000'000;

// On Linux ru_maxrss is the process's high-water mark in kilobytes. It never falls, so a reading
// also covers everything done earlier, the generating of the logbook included.
long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The modulus limits the log to 9,973 different calls, so they repeat: contacts 5 and 9978 are
// both K5AB.
void MakeContact(std::int32_t i, QsoRecord& rec, std::string& remark) {
  rec.Call = "K" + std::to_string(i % 9973) + "AB";
  rec.Mode = (i % 2) ? "SSB" : "CW";
  rec.Freq = "14.200";
  SpreadDateAndTime(rec, i);
  rec.HisRst = 59;
  rec.MyRst = 59;
  rec.Country = "United States";
  rec.CqZone = 5;
  rec.ItuZone = 8;
  if (i % 3 == 0) remark = "Remark of contact " + std::to_string(i);
}

// The stages share one open log and must keep their order: the random reads leave in form the
// contact that the appends copy, and the scan runs before those appends add to the count. Setup,
// open and read failures end the run early; a short scan or a failed store is left to the report.
int Run() {
  BenchDir dir;
  auto start = Clock::now();
  if (!GenerateLogBook(dir.Path(), "BIG.KLV", kContacts, MakeContact))
    return CannotRun("logbook_open_bench", "cannot write the logbook in " + dir.Path());
  std::printf("logbook_open_bench: generated %d contacts in %.0f ms\n", kContacts,
              MillisecondsSince(start));

  LogBookFile log;
  log.SetLogPath(dir.Path(), "BIG.KLV");
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  start = Clock::now();
  if (!log.OpenLogBook(bands, modes, lists))
    return CannotRun("logbook_open_bench", "cannot open the logbook");
  const double openMs = MillisecondsSince(start);

  // The fixed seed draws the same record numbers on each run, so runs can be compared. Both bounds
  // are inclusive, hence the last record is NextRecordNo() - 1.
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int32_t> pick(1, log.NextRecordNo() - 1);
  EntryForm form;
  constexpr int kReads = 200'000;
  std::size_t remarks = 0;
  start = Clock::now();
  std::size_t unread = 0;
  for (int i = 0; i < kReads; ++i) {
    // A failed read is only counted here, and the run is given up after the loop.
    if (!log.ReadQso(form, pick(random))) ++unread;
    remarks += !form.remark.empty();
  }
  if (unread > 0) return CannotRun("logbook_open_bench", "a contact could not be read");
  // Milliseconds for the whole loop become microseconds per read: 1,000 ms over 200,000 reads is 5
  // us.
  const double readUs = MillisecondsSince(start) * 1000.0 / kReads;

  start = Clock::now();
  std::size_t scanned = 0, scannedRemarks = 0;
  QsoScanner scan = log.Scan(1);
  while (scan.Next()) {
    ++scanned;
    scannedRemarks += !scan.Remark().empty();
  }
  const double scanMs = MillisecondsSince(start);

  constexpr int kStores = 20;
  std::vector<double> stores;
  bool stored = true;
  for (int i = 0; i < kStores; ++i) {
    EntryForm f = form;
    f.remark = "appended";
    // The clock starts after the form is copied, so only the store is timed.
    auto t0 = Clock::now();
    // StoreQso stands left of the && so that it still runs after an earlier failure; the number is
    // asked for anew each time, as every append moves it on.
    stored = log.StoreQso(f, log.NextRecordNo()) && stored;
    stores.push_back(MillisecondsSince(t0));
  }
  const long rssKb = PeakResidentKb();
  std::printf(
      "  %zu calls indexed; %zu of the random reads and %zu of the scanned contacts had remarks\n",
      log.RecentCalls().Calls().size(), remarks, scannedRemarks);
  log.CloseLogBook();

  Report report("logbook_open_bench");
  report.Require("the scan read every contact", scanned == static_cast<std::size_t>(kContacts));
  report.Require("every appended contact was stored", stored);
  report.Below("OpenLogBook + BuildRecentCallIndex", openMs, 50, "ms");
  report.Below("ReadQso of a random contact", readUs, 10, "us");
  report.Figure("sequential scan with remarks, whole log", scanMs, "ms");
  report.Figure("StoreQso appending with sync, median", Median(stores), "ms");
  report.Figure("StoreQso appending with sync, worst",
                *std::max_element(stores.begin(), stores.end()), "ms");
  // Kilobytes become megabytes: 40,960 KB is reported as 40.
  report.Below("peak resident memory with the logbook open", static_cast<double>(rssKb) / 1024.0,
               50, "MB");
  return report.Finish();
}

}  // namespace
}  // namespace kelvo::bench

int main() { return kelvo::bench::Run(); }
