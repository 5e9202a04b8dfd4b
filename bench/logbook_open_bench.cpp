// How fast a large logbook opens, reads and scans: a logbook of 1,000,000
// contacts (a third with remarks) is written to a temporary directory,
// then opened, read at random and scanned whole.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "logbook/header_records.h"
#include "logbook/logbook_file.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int32_t kContacts = 1'000'000;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string Numbered(const std::string& prefix, long n) {
  std::string s = prefix;
  s += std::to_string(n);
  return s;
}

long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Writes the logbook and its remark file directly, a chunk at a time.
void WriteLogBook(const std::string& logPath, const std::string& memoPath) {
  kelvo::BandTable bands;
  kelvo::ModeTable modes;
  kelvo::SetDefaultBands(bands);
  kelvo::SetDefaultModes(modes);
  std::FILE* log = std::fopen(logPath.c_str(), "wb");
  std::FILE* memo = std::fopen(memoPath.c_str(), "wb");
  if (!log || !memo) {
    std::perror("bench files");
    std::exit(1);
  }
  for (int n = 0; n < kelvo::kHeaderRecords; ++n) {
    kelvo::QsoBytes h = kelvo::BuildHeaderRecord(n, bands, modes);
    std::fwrite(h.data(), 1, h.size(), log);
  }
  std::int32_t memoSlots = 0;
  std::vector<std::uint8_t> remark(kelvo::kMemoRecordSize);
  for (std::int32_t i = 1; i <= kContacts; ++i) {
    kelvo::QsoRecord rec = kelvo::ClearedQsoRecord();
    rec.Call = Numbered("K", i % 9973) + "AB";
    rec.Mode = (i % 2) ? "SSB" : "CW";
    rec.Freq = "14.200";
    rec.Hour = static_cast<std::uint8_t>(i % 24);
    rec.Month = static_cast<std::uint8_t>(1 + i % 12);
    rec.Day = static_cast<std::uint8_t>(1 + i % 28);
    rec.Year = 94;
    rec.HisRst = 59;
    rec.MyRst = 59;
    rec.Country = "United States";
    rec.CqZone = 5;
    rec.ItuZone = 8;
    rec.MemoRef = kelvo::kNoRemark;
    if (i % 3 == 0) {
      std::fill(remark.begin(), remark.end(), 0);
      kelvo::PutShortStr(remark, 0, kelvo::kRemarkWidth, Numbered("Remark of contact ", i));
      std::fwrite(remark.data(), 1, remark.size(), memo);
      rec.MemoRef = memoSlots++;
    }
    kelvo::QsoBytes b = kelvo::EncodeQsoRecord(rec);
    std::fwrite(b.data(), 1, b.size(), log);
  }
  std::fclose(log);
  std::fclose(memo);
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/kelvo-bench-XXXXXX";
  const char* made = mkdtemp(tmpl);
  if (!made) {
    std::perror("mkdtemp");
    return 1;
  }
  std::string dir = std::string(made) + "/";
  auto start = Clock::now();
  WriteLogBook(dir + "BIG.KLV", dir + "BIG.MEM");
  std::printf("generated %d contacts in %.0f ms\n", kContacts, MillisecondsSince(start));

  kelvo::LogBookFile log;
  log.SetLogPath(dir, "BIG.KLV");
  kelvo::BandTable bands;
  kelvo::ModeTable modes;
  kelvo::NameLists lists;
  start = Clock::now();
  if (!log.OpenLogBook(bands, modes, lists)) {
    std::fprintf(stderr, "open failed\n");
    return 1;
  }
  double openMs = MillisecondsSince(start);
  std::printf("OpenLogBook + BuildRecentCallIndex: %.2f ms (target < 50 ms), %zu calls indexed\n",
              openMs, log.RecentCalls().Calls().size());

  std::mt19937 random(7);
  std::uniform_int_distribution<std::int32_t> pick(1, log.NextRecordNo() - 1);
  kelvo::EntryForm form;
  constexpr int kReads = 200'000;
  std::size_t remarks = 0;
  start = Clock::now();
  for (int i = 0; i < kReads; ++i) {
    log.ReadQso(form, pick(random));
    remarks += !form.remark.empty();
  }
  double readUs = MillisecondsSince(start) * 1000.0 / kReads;
  std::printf("ReadQso of random contacts: %.2f us each (target < 10 us), %zu with remarks\n",
              readUs, remarks);

  start = Clock::now();
  std::size_t scanned = 0, scannedRemarks = 0;
  kelvo::QsoScanner scan = log.Scan(1);
  while (scan.Next()) {
    ++scanned;
    scannedRemarks += !scan.Remark().empty();
  }
  double scanMs = MillisecondsSince(start);
  std::printf(
      "Sequential scan with remarks: %.0f ms for %zu contacts (%.3f us each), %zu remarks\n",
      scanMs, scanned, scanMs * 1000.0 / static_cast<double>(scanned), scannedRemarks);

  constexpr int kStores = 20;
  start = Clock::now();
  for (int i = 0; i < kStores; ++i) {
    kelvo::EntryForm f = form;
    f.remark = "appended";
    if (!log.StoreQso(f, log.NextRecordNo())) std::fprintf(stderr, "store failed\n");
  }
  std::printf("StoreQso appending with sync: %.2f ms each\n", MillisecondsSince(start) / kStores);

  long rssKb = PeakResidentKb();
  std::printf("Peak resident memory with the logbook open: %.1f MB (target < 50 MB)\n",
              static_cast<double>(rssKb) / 1024.0);
  log.CloseLogBook();
  std::filesystem::remove_all(dir);
  bool ok = openMs < 50 && readUs < 10 && rssKb < 50 * 1024;
  std::printf("%s\n", ok ? "all targets met" : "TARGET MISSED");
  return ok ? 0 : 1;
}
