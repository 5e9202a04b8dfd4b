#include "summary/log_statistics.h"

#include <algorithm>

#include "platform/files.h"
#include "summary/rebuild_summary.h"
#include "summary/statistics_stamp.h"
#include "summary/summary_update.h"

namespace kelvo {

namespace {

// The recount's answers: the first of several countries, and no country
// added for a call in no range.
class UnaskedChooser : public CountryChooser {
 public:
  std::size_t ChooseCountry(const CountryCandidates&) override { return 1; }
  bool AddCountry(const std::string&, CountryEntry&) override { return false; }
};

class NoProgress : public SummaryProgress {
 public:
  void SetProgressTotal(std::int32_t) override {}
  void SetProgressValue(std::int32_t) override {}
};

struct Totals {
  std::int64_t countries = 0, cq = 0, itu = 0;
  bool confirmedBeyondWorked = false;
};

void AddTable(const CountTable& t, std::int64_t& sum, Totals& totals) {
  for (int m = 1; m <= kSummaryModes; ++m)
    for (int b = 1; b <= kSummaryBands; ++b) {
      const CountPair& p = t.At(m, b);
      sum += p.worked;
      if (p.confirmed > p.worked) totals.confirmedBeyondWorked = true;
    }
}

// Every live contact counts once in its country and, when its country has
// zones, once in each zone table, and a confirmed one counts as worked too:
// figures that break this cannot come from the logbook's contacts.
bool Contradicted(const LogSummary& summary, std::int64_t contacts) {
  Totals t;
  for (const CountryCounts& c : summary.Countries()) AddTable(c.counts, t.countries, t);
  for (const CountTable& z : summary.Zones().cq) AddTable(z, t.cq, t);
  for (const CountTable& z : summary.Zones().itu) AddTable(z, t.itu, t);
  return t.confirmedBeyondWorked || t.countries > contacts || t.cq != t.itu || t.cq > t.countries;
}

// A count below zero is never true; one at the cells' largest value is
// taken as true only from the full figures.
bool HoldsUntrueCount(const LogSummary& summary, bool fullFigures) {
  auto untrue = [fullFigures](const CountTable& t) {
    return fullFigures ? t.HoldsNegativeCount() : t.HoldsUntrueCount();
  };
  for (const CountryCounts& c : summary.Countries())
    if (untrue(c.counts)) return true;
  const ZoneCounts& z = summary.Zones();
  return std::any_of(z.cq.begin(), z.cq.end(), untrue) ||
         std::any_of(z.itu.begin(), z.itu.end(), untrue);
}

void RemoveLeftover(const std::string& path) {
  const std::string temporary = TemporaryNameOf(path);
  if (FileExists(temporary)) RemoveFile(temporary);
}

}  // namespace

RecountReason ReasonToRecount(const LogBookFile& log, const LogSummary& summary,
                              const SummaryFileBytes& files) {
  const SummaryPaths paths = SummaryPathsOf(log);
  const std::int32_t contacts = log.NextRecordNo() - 1;
  const auto& interrupted = log.Interrupted();
  if (interrupted && interrupted->outcome == InterruptedOperation::Outcome::Kept)
    return RecountReason::Interrupted;
  if (auto stamp = ReadStatisticsStamp(StatisticsStampPath(log.LogPath()))) {
    if (!stamp->closed) return RecountReason::NotClosed;
    if (stamp->contacts != contacts || stamp->filesHash != StatisticsFilesHash(files))
      return RecountReason::FilesChanged;
  }
  if (contacts > 0 && (!FileExists(paths.countries) || !FileExists(paths.zones)))
    return RecountReason::Missing;
  if (Contradicted(summary, contacts)) return RecountReason::Contradicted;
  if (HoldsUntrueCount(summary, !files.full.empty())) return RecountReason::Untrue;
  return RecountReason::None;
}

RecountReason OpenStatistics(const LogBookFile& log, LogSummary& summary,
                             const CountingTables& tables) {
  return OpenStatistics(log, summary, tables.bands, tables.lists,
                        [&tables]() -> const CountryList& { return tables.countries; });
}

RecountReason OpenStatistics(const LogBookFile& log, LogSummary& summary, const BandTable& bands,
                             const NameLists& lists,
                             const std::function<const CountryList&()>& countries) {
  const SummaryPaths paths = SummaryPathsOf(log);
  if (!log.ReadOnly()) {
    RemoveLeftover(paths.countries);
    RemoveLeftover(paths.zones);
    RemoveLeftover(FullFiguresPath(paths));
  }
  const SummaryFileBytes files = ReadSummaryFiles(paths);
  LoadSummaryFiles(summary, files);
  const RecountReason reason = ReasonToRecount(log, summary, files);
  if (reason != RecountReason::None) {
    CountryLookupState lookup;
    lookup.Reset();
    UnaskedChooser chooser;
    CheckState checks;
    NoProgress progress;
    SummaryContext ctx{summary, countries(), lookup, chooser, bands, lists, checks};
    CountLogBook(log, ctx, progress);
  }
  // From here the files lag behind every change until the logbook closes.
  // A stamp that cannot be written leaves the old one, which no longer
  // matches once the files are saved.
  if (!log.ReadOnly())
    (void)WriteStatisticsStamp(StatisticsStampPath(log.LogPath()),
                               StatisticsStamp{false, log.NextRecordNo() - 1, 0});
  return reason;
}

namespace {

void StampClosed(const LogBookFile& log, std::uint64_t filesHash) {
  (void)WriteStatisticsStamp(StatisticsStampPath(log.LogPath()),
                             StatisticsStamp{true, log.NextRecordNo() - 1, filesHash});
}

}  // namespace

SummarySaveResult CloseStatistics(const LogBookFile& log, LogSummary& summary) {
  const SummaryFileBytes files = EncodeSummaryFiles(summary);
  summary.Clear();
  SummarySaveResult result = WriteSummaryFiles(files, SummaryPathsOf(log));
  if (result.saved) StampClosed(log, StatisticsFilesHash(files));
  return result;
}

SummarySaveResult CloseStatistics(const LogBookFile& log, LogSummary& summary,
                                  const WrittenSummaryFiles& saved) {
  summary.Clear();
  StampClosed(log, saved.hash);
  return {};
}

}  // namespace kelvo
