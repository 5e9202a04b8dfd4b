// LoTW-shaped reports for the tests, and a logbook with its kept marks.
#pragma once

#include <string>
#include <vector>

#include "qsl_services/kept_field_marks.h"
#include "qsl_services/lotw_confirmations.h"
#include "qsl_services/service_marks.h"
#include "tests/adif/adif_fixture.h"

namespace kelvo::test {

inline std::string AdifField(const std::string& name, const std::string& value) {
  return "<" + name + ":" + std::to_string(value.size()) + ">" + value;
}

// One confirmation: date YYYYMMDD, time HHMM, ADIF band and mode.
inline std::string LotwRecordText(const std::string& call, const std::string& date,
                                  const std::string& time, const std::string& band,
                                  const std::string& mode,
                                  const std::string& received = "20270105") {
  return AdifField("APP_LoTW_OWNCALL", "QH6ME") + "\n" + AdifField("CALL", call) + "\n" +
         AdifField("BAND", band) + "\n" + AdifField("MODE", mode) + "\n" +
         AdifField("QSO_DATE", date) + "\n" + AdifField("TIME_ON", time + "00") + "\n" +
         AdifField("QSL_RCVD", "Y") + "\n" + AdifField("QSLRDATE", received) + "\n<eor>\n\n";
}

inline std::string LotwReportText(const std::vector<std::string>& records,
                                  const std::string& lastQsl = "2027-01-05 11:22:33") {
  std::string text = "ARRL Logbook of the World Status Report\nGenerated at 2027-01-05 12:00:00\n" +
                     AdifField("PROGRAMID", "LoTW") + "\n" +
                     AdifField("APP_LoTW_LASTQSL", lastQsl) + "\n" +
                     AdifField("APP_LoTW_NUMREC", std::to_string(records.size())) + "\n<eoh>\n\n";
  for (const std::string& r : records) text += r;
  return text + "<APP_LoTW_EOF>\n";
}

// The counts of two statistics, by country name and zone.
inline bool SameCounts(const LogSummary& a, const LogSummary& b) {
  auto nonEmpty = [](const LogSummary& s) {
    std::vector<std::pair<std::string, CountTable>> out;
    for (const CountryCounts& c : s.Countries())
      if (!(c.counts == CountTable{})) out.emplace_back(c.name, c.counts);
    std::sort(out.begin(), out.end(), [](auto& x, auto& y) { return x.first < y.first; });
    return out;
  };
  return nonEmpty(a) == nonEmpty(b) && a.Zones().cq == b.Zones().cq &&
         a.Zones().itu == b.Zones().itu;
}

// A fresh count of the logbook's contacts.
inline LogSummary FreshCount(OpenLog& open, const CountryList& countries) {
  LogSummary fresh;
  CountryLookupState lookup;
  UnattendedChooser chooser;
  CheckState checks;
  SummaryContext ctx{fresh, countries, lookup, chooser, open.bands, open.lists, checks};
  NoProgressSummary progress;
  EXPECT_TRUE(CountLogBook(open.log, ctx, progress));
  return fresh;
}

// Field `name` of contact n as the logbook at `logPath` keeps it, read as
// another program reads it (the logbook opened for reading).
inline std::string KeptMark(const std::string& logPath, std::int32_t n, const char* name) {
  std::string dir, file;
  SplitPath(logPath, dir, file);
  LogBookFile log;
  log.SetLogPath(dir, file);
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  if (!log.OpenLogBookForReading(bands, modes, lists)) return "(no logbook)";
  const std::string value = KeptFieldMarks(log).Field(n, name);
  log.CloseLogBook();
  return value;
}

}  // namespace kelvo::test
