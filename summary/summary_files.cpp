#include "summary/summary_files.h"

#include <algorithm>
#include <optional>

#include "platform/files.h"
#include "summary/full_figures.h"
#include "summary/statistics_stamp.h"

namespace kelvo {

std::string FullFiguresPath(const SummaryPaths& paths) {
  std::string path = paths.countries;
  const std::size_t dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return path + ".SFF";
  const bool lower = dot + 1 < path.size() && path[dot + 1] >= 'a' && path[dot + 1] <= 'z';
  return path.substr(0, dot + 1) + (lower ? "sff" : "SFF");
}

namespace {

std::vector<std::uint8_t> BytesOf(const std::string& path) {
  return ReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
}

}  // namespace

SummaryFileBytes ReadSummaryFiles(const SummaryPaths& paths) {
  SummaryFileBytes files{BytesOf(paths.countries), BytesOf(paths.zones),
                         BytesOf(FullFiguresPath(paths))};
  // Full figures of other files (left by a save cut short) are no part of
  // these.
  if (!FullFiguresBelongTo(files.full, files.countries, files.zones)) files.full.clear();
  return files;
}

void LoadSummaryFiles(LogSummary& summary, const SummaryFileBytes& files) {
  summary.Clear();
  const std::size_t records = files.countries.size() / kCountryCountsSize;
  for (std::size_t i = 0; i < records; ++i) {
    ConstByteSpan rec(files.countries.data() + i * kCountryCountsSize, kCountryCountsSize);
    summary.AppendCountry(DecodeCountryCounts(rec));
  }
  std::vector<std::uint8_t> block(kZoneCountsSize, 0);
  std::copy_n(files.zones.begin(), std::min(files.zones.size(), kZoneCountsSize), block.begin());
  DecodeZoneCounts(block, summary.Zones());
  if (!files.full.empty())
    (void)ApplyFullFigures(summary, files.full, files.countries, files.zones);
}

void LoadSummary(LogSummary& summary, const SummaryPaths& paths) {
  LoadSummaryFiles(summary, ReadSummaryFiles(paths));
}

SummaryFileBytes EncodeSummaryFiles(const LogSummary& summary, std::uint64_t* filesHash) {
  SummaryFileBytes files;
  const auto& countries = summary.Countries();
  files.countries.resize(countries.size() * kCountryCountsSize);
  for (std::size_t i = 0; i < countries.size(); ++i) {
    EncodeCountryCounts(countries[i], ByteSpan(files.countries.data() + i * kCountryCountsSize,
                                               kCountryCountsSize));
  }
  files.zones.resize(kZoneCountsSize);
  EncodeZoneCounts(summary.Zones(), files.zones);
  if (NeedsFullFigures(summary))
    files.full = EncodeFullFigures(summary, files.countries, files.zones, filesHash);
  else if (filesHash != nullptr)
    *filesHash = StatisticsFilesHash(files);
  return files;
}

std::string SummaryNotSavedText(const SummarySaveResult& result) {
  return result.failedPath +
         "~~Unable to Save the Statistics: the Disk is~Full or the Folder is Read Only.~" +
         "The Contacts Are Kept; the Statistics Are~Recounted When the LogBook Opens Again.~";
}

SummarySaveResult WriteSummary(const LogSummary& summary, const SummaryPaths& paths) {
  return WriteSummaryFiles(EncodeSummaryFiles(summary), paths);
}

SummarySaveResult WriteSummaryFiles(const SummaryFileBytes& files, const SummaryPaths& paths) {
  // Both new files are written before either replaces its old one, so a
  // file that cannot be written leaves both as they were. A file that
  // already holds these bytes is not written at all (full figures that
  // equal the new ones belong to the new files, whatever files they stand
  // beside now, so they are compared as they are).
  const SummaryFileBytes current{BytesOf(paths.countries), BytesOf(paths.zones),
                                 BytesOf(FullFiguresPath(paths))};
  FileReplacement countries(paths.countries), zones(paths.zones);
  const bool newCountries = current.countries != files.countries || !FileExists(paths.countries);
  const bool newZones = current.zones != files.zones || !FileExists(paths.zones);
  const std::string fullPath = FullFiguresPath(paths);
  const bool keepsFull = !files.full.empty();
  const bool newFull = keepsFull && current.full != files.full;
  std::optional<FileReplacement> full;
  if (newFull) full.emplace(fullPath);
  if (newCountries && !countries.Write(files.countries)) return {false, paths.countries};
  if (newZones && !zones.Write(files.zones)) return {false, paths.zones};
  if (newFull && !full->Write(files.full)) return {false, fullPath};
  if (newCountries && !countries.Commit()) return {false, paths.countries};
  if (newZones && !zones.Commit()) return {false, paths.zones};
  if (newFull && !full->Commit()) return {false, fullPath};
  // Figures that the new files no longer need belong to the old ones only.
  if (!keepsFull && FileExists(fullPath) && !RemoveFile(fullPath)) return {false, fullPath};
  return {};
}

SummarySaveResult SaveSummary(LogSummary& summary, const SummaryPaths& paths) {
  SummarySaveResult result = WriteSummary(summary, paths);
  // Cleared only after writing, since the bytes are encoded from this summary.
  summary.Clear();
  return result;
}

}  // namespace kelvo
