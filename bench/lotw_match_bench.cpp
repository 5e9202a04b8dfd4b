// Taking a LoTW report of 100,000 confirmations into a logbook of
// 1,000,000 contacts: reading the report, indexing the logbook, matching
// every record, storing the confirmed contacts with their statistics and
// their marks as kept fields. The floor is one scan of the logbook that decodes every
// contact, the least any matching must do; the ratio to it is printed.
//   lotw_match_bench [contacts] [records]
// Targets: the whole take < 2 s; peak RSS < 256 MB.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_logbook.h"
#include "bench/bench_report.h"
#include "lists/country_list.h"
#include "qsl_services/confirmation_match.h"
#include "qsl_services/kept_field_marks.h"
#include "qsl_services/lotw_confirmations.h"
#include "qsl_services/lotw_report.h"
#include "qsl_services/service_marks.h"
#include "summary/log_statistics.h"
#include "summary/summary_update.h"

namespace kelvo::bench {
namespace {

class FirstChooser : public CountryChooser {
 public:
  std::size_t ChooseCountry(const CountryCandidates&) override { return 1; }
  bool AddCountry(const std::string&, CountryEntry&) override { return false; }
};

double Seconds(Clock::time_point since) { return MillisecondsSince(since) / 1000.0; }

// Contact n: one of 175,760 calls, spread over the days of 2026, on three
// bands and two modes.
std::string CallOf(std::int32_t n) {
  std::string call = "K";
  call += static_cast<char>('0' + n % 10);
  std::int32_t k = n / 10;
  for (int i = 0; i < 3; ++i, k /= 26) call += static_cast<char>('A' + k % 26);
  return call;
}

constexpr const char* kFreqs[] = {"14.025", "7.025", "21.025"};
constexpr const char* kBands[] = {"20M", "40M", "15M"};

void MakeContact(std::int32_t n, QsoRecord& rec, std::string&) {
  rec.Call = CallOf(n);
  rec.Freq = kFreqs[n % 3];
  rec.Mode = n % 2 ? "CW" : "SSB";
  rec.Year = 26;
  rec.Month = static_cast<std::uint8_t>(n % 12 + 1);
  rec.Day = static_cast<std::uint8_t>(n % 28 + 1);
  rec.Hour = static_cast<std::uint8_t>(n % 24);
  rec.Minute = static_cast<std::uint8_t>((n / 24) % 60);
  rec.Country = "U.S.A.";
  rec.CqZone = 5;
  rec.ItuZone = 8;
  rec.HisRst = 599;
  rec.MyRst = 599;
}

std::string Field(const char* name, const std::string& value) {
  return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + value;
}

// The report: every tenth contact confirmed, logged five minutes off.
bool WriteReport(const std::string& path, std::int32_t contacts, std::int32_t records) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "ARRL Logbook of the World Status Report\n%s\n%s\n<eoh>\n",
               Field("APP_LoTW_LASTQSL", "2027-01-05 11:22:33").c_str(),
               Field("APP_LoTW_NUMREC", std::to_string(records)).c_str());
  const std::int32_t step = contacts / records;
  for (std::int32_t i = 0; i < records; ++i) {
    const std::int32_t n = 1 + i * step;
    QsoRecord rec;
    std::string remark;
    MakeContact(n, rec, remark);
    char date[16], time[16];
    std::snprintf(date, sizeof date, "2026%02d%02d", rec.Month, rec.Day);
    // Five minutes off, on the same day.
    int minutes = rec.Hour * 60 + rec.Minute;
    minutes += minutes >= 5 ? -5 : 5;
    std::snprintf(time, sizeof time, "%02d%02d00", minutes / 60 % 24, minutes % 60);
    std::fprintf(f, "%s %s %s %s %s %s %s <eor>\n", Field("CALL", rec.Call).c_str(),
                 Field("BAND", kBands[n % 3]).c_str(), Field("MODE", rec.Mode).c_str(),
                 Field("QSO_DATE", date).c_str(), Field("TIME_ON", time).c_str(),
                 Field("QSL_RCVD", "Y").c_str(), Field("QSLRDATE", "20270105").c_str());
  }
  std::fprintf(f, "<APP_LoTW_EOF>\n");
  return std::fclose(f) == 0;
}

int Run(std::int32_t contacts, std::int32_t records) {
  Report report("lotw_match_bench");
  BenchDir dir;
  std::printf("lotw_match_bench: %d confirmations against %d contacts\n", records, contacts);
  if (!GenerateLogBook(dir.Path(), "BIG.KLV", contacts, MakeContact) ||
      !WriteReport(dir.File("lotwreport.adi"), contacts, records))
    return kCannotRun;
  CountryList countries;
  CountryEntry usa;
  usa.prefixFrom = "K00";
  usa.prefixTo = "KZZ";
  usa.name = "U.S.A.";
  usa.continent = "NA";
  usa.cqZone = "05";
  usa.ituZone = "08";
  usa.latitude = "40.0";
  usa.longitude = "100.0";
  countries.AddRow(usa);
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  LogBookFile log;
  log.SetLogPath(dir.Path(), "BIG.KLV");
  if (!log.OpenLogBook(bands, modes, lists)) return kCannotRun;
  LogSummary summary;
  OpenStatistics(log, summary, CountingTables{countries, bands, lists});

  // The floor: every contact read and decoded once, from the page cache
  // (the open's recount read the logbook just before).
  auto start = Clock::now();
  QsoRecord rec;
  std::int64_t seen = 0;
  QsoScanner scan = log.Scan(1);
  while (scan.Next()) {
    scan.Record(rec);
    seen += rec.Call.size();
  }
  const double floor = Seconds(start);
  report.Require("the scan saw every contact", seen > contacts);

  start = Clock::now();
  const int fd = open(dir.File("lotwreport.adi").c_str(), O_RDONLY);
  const LotwReport lotw = ReadLotwReport(fd);
  close(fd);
  const double reading = Seconds(start);
  report.Require("the report is whole", lotw.ok);

  // The marks go where the program keeps them: kept fields of the
  // contacts (one transaction), the next query's date beside them.
  KeptFieldMarks kept(log);
  report.Require("the store of kept fields opens", kept.Ok());
  CountryLookupState lookup;
  FirstChooser chooser;
  CheckState checks;
  SummaryContext counting{summary, countries, lookup, chooser, bands, lists, checks};
  ConfirmationContext ctx{log, counting, modes, kept, {}};
  start = Clock::now();
  ContactTimeIndex index;
  index.Build(log, bands, lists);
  const double indexing = Seconds(start);
  const ConfirmationResult result = TakeConfirmations(ctx, lotw, "20270106", index);
  const double taking = Seconds(start);
  std::printf("  %lld newly confirmed, %lld already, %zu not matched%s%s\n",
              static_cast<long long>(result.newlyConfirmed),
              static_cast<long long>(result.alreadyConfirmed), result.unmatched.size(),
              result.unmatched.empty() ? "" : ", the first: ",
              result.unmatched.empty() ? "" : result.unmatched.front().reason.c_str());
  report.Require("every confirmation matched its contact",
                 result.ok && result.newlyConfirmed == records && result.unmatched.empty());
  report.Require("the statistics were saved", CloseStatistics(log, summary).saved);
  log.CloseLogBook();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double rssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  const double whole = reading + taking;
  report.Figure("floor: scan and decode every contact", floor, "s");
  report.Figure("reading the report", reading, "s");
  report.Figure("indexing the logbook", indexing, "s");
  report.Figure("matching, storing and counting", taking - indexing, "s");
  report.Figure("ratio of the whole take to the floor", whole / floor, "x");
  report.Below("the whole take (read, index, match, store)", whole, 2.0, "s");
  report.Below("peak RSS of the whole run", rssMb, 256.0, "MB");
  std::printf("  ratio %.2f x the floor: %s\n", whole / floor, whole < 2.0 ? "PASS" : "MISS");
  return report.Finish();
}

}  // namespace
}  // namespace kelvo::bench

int main(int argc, char** argv) {
  try {
    const std::int32_t contacts = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    const std::int32_t records = argc > 2 ? std::atoi(argv[2]) : 100'000;
    return kelvo::bench::Run(contacts, records);
  } catch (const std::exception& e) {
    std::printf("lotw_match_bench: %s\n", e.what());
    return kelvo::bench::kCannotRun;
  }
}
