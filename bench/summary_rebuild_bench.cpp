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

#include "bench/bench_countries.h"
#include "bench/bench_logbook.h"
#include "bench/bench_report.h"
#include "checks/field_checks.h"
#include "lists/country_list.h"
#include "summary/full_figures.h"
#include "summary/log_statistics.h"
#include "summary/rebuild_summary.h"
#include "summary/statistics_stamp.h"
#include "summary/summary_update.h"

namespace kelvo::bench {
namespace {

// Answers without waiting and counts each question. The report requires the count to be zero, so a
// rebuild that had to ask about a country fails the run even though it got an answer.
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

// Keeps just the latest total and value, so reporting progress costs the timed rebuild almost
// nothing; both are printed at the end.
class LastValueProgress : public SummaryProgress {
 public:
  void SetProgressTotal(std::int32_t t) override { total = t; }
  void SetProgressValue(std::int32_t v) override { value = v; }
  std::int32_t total = 0, value = 0;
};

double Seconds(Clock::time_point since) { return MillisecondsSince(since) / 1000.0; }

// A call inside the country's first range that passes the call check.
std::string CallFor(const Country& country, long i) {
  CheckState state;
  const char digit = static_cast<char>('0' + i % 10);
  // At most four characters of the range's start, then a digit and AA: "W00" with i = 7 becomes
  // W007AA. The country must have at least one range.
  std::string call = country.ranges.front().from.substr(0, 4);
  call.push_back(digit);
  call.append(2, 'A');
  // A call that fails the check is replaced by one such as K7ABC. The contact still carries its
  // own country's name, which the caller sets separately.
  if (!CheckCall(call, state)) call = std::string{'K', digit, 'A', 'B', 'C'};
  return call;
}

// Reads both files once from start to end in large blocks.
std::uint64_t PlainRead(const LogBookFile& log) {
  // The last byte and the size of every block go into the sum, which is printed later, so the
  // result of each read is used.
  std::uint64_t sum = 0;
  std::vector<std::uint8_t> buffer(1 << 20);
  for (const std::string& path : {log.LogPath(), log.CompanionPath("MEM")}) {
    FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened adds nothing to the sum or the time.
    if (f == nullptr) continue;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) sum += buffer[got - 1] + got;
    std::fclose(f);
  }
  return sum;
}

int Run(long contacts, const std::string& listDir) {
  bench::SilentNotifier notifier;
  CountryList list = LoadCountryList(listDir, notifier);
  if (list.Empty()) return CannotRun("summary_rebuild_bench", "no country list in " + listDir);
  BenchDir dir;
  BandTable bands;
  ModeTable modes;
  SetDefaultBands(bands);
  SetDefaultModes(modes);
  // The contacts spread over the countries, modes and bands; a quarter
  // confirmed, a third with remarks; and every tenth one in one country on
  // one band and mode, as a real log's home country on its busiest band,
  // so that a cell holds more than the files' 16-bit field.
  const auto& countries = list.Countries();
  auto make = [&](std::int32_t n, QsoRecord& rec, std::string& remark) {
    const long i = n - 1;
    const bool busiest = i % 10 == 0;
    const Country& c =
        countries[busiest
                      ? 0
                      : static_cast<std::size_t>((i * 7919) % static_cast<long>(countries.size()))];
    const int mode = busiest ? 1 : static_cast<int>(i % kModeCount) + 1;
    const int band = busiest ? 5 : static_cast<int>((i / kModeCount) % kBandCount) + 1;
    rec.Call = CallFor(c, i);
    rec.Mode = modes.Name(mode);
    rec.Freq = bands.Row(band).lower;
    rec.Name = "Op";
    SpreadDateAndTime(rec, i);
    rec.HisRst = 59;
    rec.MyRst = 59;
    rec.QslFlags = (i % 4 == 0) ? (kQslSentBit | kQslReceivedBit) : 0;
    rec.Country = c.name;
    rec.CqZone = static_cast<std::uint8_t>(NumericValue(c.cqZone));
    rec.ItuZone = static_cast<std::uint8_t>(NumericValue(c.ituZone));
    if (i % 3 == 0) remark = "Remark of contact " + std::to_string(i + 1);
  };
  if (!GenerateLogBook(dir.Path(), "LOG.KLV", static_cast<std::int32_t>(contacts), make))
    return CannotRun("summary_rebuild_bench", "cannot write the logbook in " + dir.Path());
  NameLists names;
  LogBookFile log;
  log.SetLogPath(dir.Path(), "LOG.KLV");
  if (!log.OpenLogBook(bands, modes, names))
    return CannotRun("summary_rebuild_bench", "cannot open the logbook");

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
    auto start = Clock::now();
    sum = PlainRead(log);
    plain = std::min(plain, Seconds(start));
    start = Clock::now();
    SummarySaveResult written;
    saved = RebuildSummary(log, paths, ctx, progress, written) == RebuildResult::Rebuilt && saved;
    rebuild = std::min(rebuild, Seconds(start));
  }
  // The logbook opens after a crash: its stamp still says "open".
  LogSummary reopened;
  for (int round = 0; round < 3; ++round) {
    if (!WriteStatisticsStamp(StatisticsStampPath(log.LogPath()), StatisticsStamp{}))
      return CannotRun("summary_rebuild_bench", "cannot write the statistics stamp");
    auto start = Clock::now();
    const RecountReason reason = OpenStatistics(log, reopened, CountingTables{list, bands, names});
    recount = std::min(recount, Seconds(start));
    saved = reason == RecountReason::NotClosed && reopened.Zones() == summary.Zones() && saved;
  }

  // The logbook closed with its statistics, then opened again: the files
  // are taken as they are, the cells beyond their field from the full
  // figures, without counting.
  double reopen = 1e9;
  bool trusted = true;
  for (int round = 0; round < 3; ++round) {
    if (!CloseStatistics(log, reopened).saved)
      return CannotRun("summary_rebuild_bench", "cannot save the statistics");
    log.CloseLogBook();
    auto start = Clock::now();
    const bool opened = log.OpenLogBook(bands, modes, names);
    const RecountReason reason = OpenStatistics(log, reopened, CountingTables{list, bands, names});
    reopen = std::min(reopen, Seconds(start));
    trusted =
        opened && reason == RecountReason::None && reopened.Zones() == summary.Zones() && trusted;
  }
  const bool saturated = NeedsFullFigures(summary);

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

  std::printf("summary_rebuild_bench: %ld contacts over %zu countries (%zu statistics nodes)\n",
              contacts, list.Countries().size(), summary.Countries().size());
  std::printf("  checksum of the plain read %llu; last progress %d of %d\n",
              static_cast<unsigned long long>(sum), progress.value, progress.total);
  Report report("summary_rebuild_bench");
  report.Require("every contact was counted", worked == contacts);
  report.Require("the operator was never asked", chooser.asked == 0);
  report.Figure("plain read of logbook and remark file (best of 3)", plain, "s");
  report.Below("RebuildSummary (best of 3)", rebuild, 1.0, "s");
  report.Below("RebuildSummary / plain read", rebuild / plain, 10.0, "x");
  report.Require("every rebuild saved its files, every recount matched it", saved);
  report.Below("recount when it opens after a crash (best of 3)", recount, 1.0, "s");
  report.Require("a cell holds more than the files' field", saturated);
  report.Require("every open after a close took the saved figures", trusted);
  report.Below("open of the closed logbook with statistics (best of 3)", reopen * 1000.0, 20.0,
               "ms");
  report.Below("peak RSS of the whole run", rssMb, 64.0, "MB");
  return report.Finish();
}

}  // namespace
}  // namespace kelvo::bench

int main(int argc, char** argv) {
  const long contacts = argc > 1 ? std::atol(argv[1]) : 1000000;
  // The directory is the second argument, so choosing one means giving the number of contacts
  // first.
  const std::string listDir = kelvo::bench::DirectoryArgument(argc, argv, 2, KELVO_DATA_OUT);
  return kelvo::bench::Run(contacts, listDir);
}
