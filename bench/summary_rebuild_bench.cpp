// Rebuilding the statistics of a logbook of 1,000,000 contacts spread over
// the shipped country list, against one plain sequential read of the
// logbook and its remark file, and the recount when such a logbook opens
// with statistics that cannot be trusted.
//   summary_rebuild_bench [contacts] [country list directory]
// Targets: rebuild < 10 x the plain read and < 1 s; recount at open < 1 s;
// peak RSS < 64 MB.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "checks/field_checks.h"
#include "lists/country_list.h"
#include "summary/log_statistics.h"
#include "summary/rebuild_summary.h"
#include "summary/statistics_stamp.h"
#include "summary/summary_update.h"

namespace kelvo {
namespace {

class SilentNotifier : public Notifier {
 public:
  std::uint16_t Notify(const std::string&, const std::string&, std::uint16_t) override {
    return kNoticeOk;
  }
};

class CountingChooser : public CountryChooser {
 public:
  std::size_t ChooseCountry(const CountryCandidates&) override {
    ++asked;
    return 1;
  }
  bool AddCountry(const std::string&, CountryEntry&) override {
    ++asked;
    return false;
  }
  long asked = 0;
};

class LastValueProgress : public SummaryProgress {
 public:
  void SetProgressTotal(std::int32_t t) override { total = t; }
  void SetProgressValue(std::int32_t v) override { value = v; }
  std::int32_t total = 0, value = 0;
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A call inside the country's first range that passes the call check.
std::string CallFor(const Country& country, long i) {
  CheckState state;
  const char digit = static_cast<char>('0' + i % 10);
  std::string call = country.ranges.front().from.substr(0, 4);
  call.push_back(digit);
  call.append(2, 'A');
  if (!CheckCall(call, state)) call = std::string{'K', digit, 'A', 'B', 'C'};
  return call;
}

// Writes the contacts and remarks straight after the header that opening
// a new logbook wrote.
bool GenerateLogbook(const std::string& dir, const CountryList& list, const BandTable& bands,
                     const ModeTable& modes, long contacts) {
  FILE* klv = std::fopen((dir + "LOG.KLV").c_str(), "ab");
  FILE* mem = std::fopen((dir + "LOG.MEM").c_str(), "ab");
  if (klv == nullptr || mem == nullptr) return false;
  const auto& countries = list.Countries();
  std::vector<std::uint8_t> remark(kMemoRecordSize, 0);
  std::int32_t nextMemo = 0;
  for (long i = 0; i < contacts; ++i) {
    const Country& c = countries[static_cast<std::size_t>((i * 7919) % static_cast<long>(countries.size()))];
    const int mode = static_cast<int>(i % kModeCount) + 1;
    const int band = static_cast<int>((i / kModeCount) % kBandCount) + 1;
    QsoRecord rec;
    rec.Call = CallFor(c, i);
    rec.Mode = modes.Name(mode);
    rec.Freq = bands.Row(band).lower;
    rec.Name = "Op";
    rec.Hour = static_cast<std::uint8_t>(i % 24);
    rec.Minute = static_cast<std::uint8_t>(i % 60);
    rec.Month = static_cast<std::uint8_t>(i % 12 + 1);
    rec.Day = static_cast<std::uint8_t>(i % 28 + 1);
    rec.Year = 94;
    rec.HisRst = 59;
    rec.MyRst = 59;
    rec.QslFlags = (i % 4 == 0) ? (kQslSentBit | kQslReceivedBit) : 0;
    rec.Country = c.name;
    rec.CqZone = static_cast<std::uint8_t>(NumericValue(c.cqZone));
    rec.ItuZone = static_cast<std::uint8_t>(NumericValue(c.ituZone));
    rec.MemoRef = kNoRemark;
    if (i % 3 == 0) {
      std::string text = "Remark of contact " + std::to_string(i + 1);
      PutShortStr(remark, 0, kRemarkWidth, text);
      std::fwrite(remark.data(), 1, remark.size(), mem);
      rec.MemoRef = nextMemo++;
    }
    const QsoBytes bytes = EncodeQsoRecord(rec);
    std::fwrite(bytes.data(), 1, bytes.size(), klv);
  }
  const bool ok = std::fclose(klv) == 0;
  return std::fclose(mem) == 0 && ok;
}

// Reads both files once from start to end in large blocks.
std::uint64_t PlainRead(const LogBookFile& log) {
  std::uint64_t sum = 0;
  std::vector<std::uint8_t> buffer(1 << 20);
  for (const std::string& path : {log.LogPath(), log.CompanionPath("MEM")}) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) continue;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) sum += buffer[got - 1] + got;
    std::fclose(f);
  }
  return sum;
}

int Run(long contacts, const std::string& listDir) {
  SilentNotifier notifier;
  CountryList list = LoadCountryList(listDir, notifier);
  if (list.Empty()) {
    std::fprintf(stderr, "no country list in %s\n", listDir.c_str());
    return 2;
  }
  char tmpl[] = "/tmp/kelvo-summary-bench-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return 2;
  const std::string dir = std::string(tmpl) + "/";

  BandTable bands;
  ModeTable modes;
  NameLists names;
  LogBookFile log;
  log.SetLogPath(dir, "LOG.KLV");
  if (!log.OpenLogBook(bands, modes, names)) return 2;
  log.CloseLogBook();
  if (!GenerateLogbook(dir, list, bands, modes, contacts)) return 2;
  if (!log.OpenLogBook(bands, modes, names)) return 2;

  LogSummary summary;
  CountryLookupState lookup;
  CountingChooser chooser;
  CheckState checks;
  SummaryContext ctx{summary, list, lookup, chooser, bands, names, checks};
  LastValueProgress progress;
  const SummaryPaths paths = SummaryPathsOf(log);

  // Best of three rounds each, the files in the page cache for both.
  PlainRead(log);
  std::uint64_t sum = 0;
  double plain = 1e9, rebuild = 1e9, recount = 1e9;
  bool saved = true;
  for (int round = 0; round < 3; ++round) {
    auto start = std::chrono::steady_clock::now();
    sum = PlainRead(log);
    plain = std::min(plain, Seconds(start));
    start = std::chrono::steady_clock::now();
    SummarySaveResult written;
    saved = RebuildSummary(log, paths, ctx, progress, written) == RebuildResult::Rebuilt && saved;
    rebuild = std::min(rebuild, Seconds(start));
  }
  // The logbook opens after a crash: its stamp still says "open".
  LogSummary reopened;
  for (int round = 0; round < 3; ++round) {
    if (!WriteStatisticsStamp(StatisticsStampPath(log.LogPath()), StatisticsStamp{})) return 2;
    auto start = std::chrono::steady_clock::now();
    const RecountReason reason = OpenStatistics(log, reopened, CountingTables{list, bands, names});
    recount = std::min(recount, Seconds(start));
    saved = reason == RecountReason::NotClosed && reopened.Zones() == summary.Zones() && saved;
  }

  long worked = 0;
  for (const auto& node : summary.Countries()) {
    for (int m = 1; m <= kSummaryModes; ++m) {
      for (int b = 1; b <= kSummaryBands; ++b) worked += node.counts.At(m, b).worked;
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double rssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  log.CloseLogBook();
  std::filesystem::remove_all(dir);

  const double ratio = rebuild / plain;
  const bool met = ratio < 10.0 && rebuild < 1.0 && recount < 1.0 && rssMb < 64.0 &&
                   worked == contacts && chooser.asked == 0 && saved;
  std::printf("summary rebuild: %ld contacts over %zu countries (%zu statistics nodes)\n",
              contacts, list.Countries().size(), summary.Countries().size());
  std::printf("  plain read of logbook and remark file: %.3f s (checksum %llu)\n", plain,
              static_cast<unsigned long long>(sum));
  std::printf("  RebuildSummary:                        %.3f s (%.1f x the plain read; best of 3 each)\n",
              rebuild, ratio);
  std::printf("  recount when it opens after a crash:   %.3f s (best of 3)\n", recount);
  std::printf("  contacts counted: %ld, operator asked: %ld, last progress %d of %d\n", worked,
              chooser.asked, progress.value, progress.total);
  std::printf("  peak RSS of the whole run: %.1f MB\n", rssMb);
  std::printf("  targets (< 10 x read, < 1 s, recount < 1 s, < 64 MB): %s\n",
              met ? "met" : "MISSED");
  return met ? 0 : 1;
}

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) {
  const long contacts = argc > 1 ? std::atol(argv[1]) : 1000000;
  const std::string listDir = argc > 2 ? std::string(argv[2]) + "/" : std::string(KELVO_DATA_OUT) + "/";
  return kelvo::Run(contacts, listDir);
}
