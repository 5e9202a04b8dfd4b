// The award map and the activity charts of a logbook of 1,000,000 contacts,
// each drawn to a PDF page, against a scan decoding every contact measured
// in the same run (the floor). The map reads the statistics the program holds
// (counted once beforehand, as at the logbook's opening), the country list
// and the low-resolution coastlines; the charts scan every contact.
//   maps_bench [contacts] [country list directory]
// Targets: each < 1 s; the charts < 5 x the scan (the map, which reads no
// contact, shows its ratio without a target).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_countries.h"
#include "bench/bench_logbook.h"
#include "bench/bench_report.h"
#include "lists/country_list.h"
#include "logbook/qso_scanner.h"
#include "maps/activity.h"
#include "maps/award_map.h"
#include "maps/coastlines.h"
#include "maps/drawing.h"
#include "setup/decimal_text.h"
#include "stats/selections.h"
#include "summary/log_statistics.h"

namespace kelvo::bench {
namespace {

double Seconds(Clock::time_point since) { return MillisecondsSince(since) / 1000.0; }

// Every contact read and decoded, as any scan of the whole logbook does:
// the floor under anything drawn from all the contacts.
std::uint64_t PlainScan(const LogBookFile& log) {
  std::uint64_t sum = 0;
  QsoRecord rec;
  for (QsoScanner scan = log.Scan(); scan.Next();) {
    scan.Record(rec);
    sum += rec.Year + rec.Country.size();
  }
  return sum;
}

int Run(long contacts, const std::string& listDir) {
  bench::SilentNotifier notifier;
  const CountryList list = LoadCountryList(listDir, notifier);
  if (list.Empty()) return CannotRun("maps_bench", "no country list in " + listDir);
  BenchDir dir;
  BandTable bands;
  ModeTable modes;
  SetDefaultBands(bands);
  SetDefaultModes(modes);
  // Spread over the countries, modes, bands and forty years; a quarter
  // confirmed.
  const auto& countries = list.Countries();
  auto make = [&](std::int32_t n, QsoRecord& rec, std::string&) {
    const long i = n - 1;
    const Country& c =
        countries[static_cast<std::size_t>((i * 7919) % static_cast<long>(countries.size()))];
    const int mode = static_cast<int>(i % kModeCount) + 1;
    const int band = static_cast<int>((i / kModeCount) % kBandCount) + 1;
    rec.Call = "K1ABC";
    rec.Mode = modes.Name(mode);
    rec.Freq = bands.Row(band).lower;
    SpreadDateAndTime(rec, i);
    rec.Year = static_cast<std::uint8_t>((80 + i * 40 / contacts) % 100);
    rec.QslFlags = (i % 4 == 0) ? kQslReceivedBit : 0;
    rec.Country = c.name;
  };
  if (!GenerateLogBook(dir.Path(), "LOG.KLV", static_cast<std::int32_t>(contacts), make))
    return CannotRun("maps_bench", "cannot write the logbook in " + dir.Path());
  NameLists names;
  LogBookFile log;
  log.SetLogPath(dir.Path(), "LOG.KLV");
  if (!log.OpenLogBook(bands, modes, names))
    return CannotRun("maps_bench", "cannot open the logbook");
  LogSummary summary;
  OpenStatistics(log, summary, CountingTables{list, bands, names});

  maps::PictureOptions options;
  options.date = "2027-01-02";
  const std::string mapPdf = dir.Path() + "map.pdf", chartPdf = dir.Path() + "chart.pdf";
  PlainScan(log);
  double plain = 1e9, map = 1e9, charts = 1e9;
  std::string mapError, chartError;
  maps::ActivityFigures figures;
  std::int32_t worked = 0;
  for (int round = 0; round < 3; ++round) {
    auto start = Clock::now();
    PlainScan(log);
    plain = std::min(plain, Seconds(start));

    start = Clock::now();
    const maps::CoastlineResult coast = maps::LoadCoastlines(maps::LowCoastFile());
    const maps::AwardMap award =
        maps::BuildAwardMap(list, summary, {41.7, 72.7}, "W1XYZ", stats::kBandAll, stats::kModeMix);
    mapError = coast.error + maps::DrawAwardMapFile(award, coast.coast, names, options, mapPdf);
    map = std::min(map, Seconds(start));
    worked = award.worked;

    start = Clock::now();
    figures = maps::CountActivity(log, bands, names);
    chartError = maps::DrawActivityChartsFile(figures, "W1XYZ", names, options, chartPdf);
    charts = std::min(charts, Seconds(start));
  }
  log.CloseLogBook();

  std::printf("maps_bench: %ld contacts over %zu countries; map %ld KB, charts %ld KB\n", contacts,
              list.Countries().size(), static_cast<long>(std::filesystem::file_size(mapPdf) / 1024),
              static_cast<long>(std::filesystem::file_size(chartPdf) / 1024));
  Report report("maps_bench");
  report.Require("the map was drawn: " + mapError, mapError.empty());
  report.Require("the charts were drawn: " + chartError, chartError.empty());
  report.Require("every contact was charted", figures.contacts == contacts);
  report.Require("the map shows countries worked", worked > 0);
  report.Figure("scan decoding every contact (best of 3)", plain, "s");
  report.Below("award map to PDF (best of 3)", map, 1.0, "s");
  report.Figure("award map / scan", map / plain, "x");
  report.Below("activity charts to PDF (best of 3)", charts, 1.0, "s");
  report.Below("activity charts / scan", charts / plain, 5.0, "x");
  return report.Finish();
}

}  // namespace
}  // namespace kelvo::bench

int main(int argc, char** argv) {
  const long contacts = argc > 1 ? std::atol(argv[1]) : 1000000;
  const std::string listDir = kelvo::bench::DirectoryArgument(argc, argv, 2, KELVO_DATA_OUT);
  return kelvo::bench::Run(contacts, listDir);
}
