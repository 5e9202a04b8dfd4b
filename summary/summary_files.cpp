#include "summary/summary_files.h"

#include <algorithm>

#include "platform/files.h"

namespace kelvo {

SummaryFileBytes ReadSummaryFiles(const SummaryPaths& paths) {
  return {ReadWholeFile(paths.countries).value_or(std::vector<std::uint8_t>{}),
          ReadWholeFile(paths.zones).value_or(std::vector<std::uint8_t>{})};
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
}

void LoadSummary(LogSummary& summary, const SummaryPaths& paths) {
  LoadSummaryFiles(summary, ReadSummaryFiles(paths));
}

SummaryFileBytes EncodeSummaryFiles(const LogSummary& summary) {
  SummaryFileBytes files;
  const auto& countries = summary.Countries();
  files.countries.resize(countries.size() * kCountryCountsSize);
  for (std::size_t i = 0; i < countries.size(); ++i) {
    EncodeCountryCounts(countries[i], ByteSpan(files.countries.data() + i * kCountryCountsSize,
                                               kCountryCountsSize));
  }
  files.zones.resize(kZoneCountsSize);
  EncodeZoneCounts(summary.Zones(), files.zones);
  return files;
}

std::string SummaryNotSavedText(const SummarySaveResult& result) {
  return result.failedPath +
         "~~Unable to Save the Statistics: the Disk is~Full or the Folder is Read Only.~" +
         "The Contacts Are Kept; the Statistics Are~Recounted When the LogBook Opens Again.~";
}

namespace {

// Writes the file unless it already holds exactly these bytes.
bool Replace(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  auto current = ReadWholeFile(path);
  if (current && *current == bytes) return true;
  return WriteFileAtomically(path, bytes);
}

}  // namespace

SummarySaveResult WriteSummary(const LogSummary& summary, const SummaryPaths& paths) {
  return WriteSummaryFiles(EncodeSummaryFiles(summary), paths);
}

SummarySaveResult WriteSummaryFiles(const SummaryFileBytes& files, const SummaryPaths& paths) {
  SummarySaveResult result;
  if (!Replace(paths.countries, files.countries)) result = {false, paths.countries};
  if (!Replace(paths.zones, files.zones) && result.saved) result = {false, paths.zones};
  return result;
}

SummarySaveResult SaveSummary(LogSummary& summary, const SummaryPaths& paths) {
  SummarySaveResult result = WriteSummary(summary, paths);
  summary.Clear();
  return result;
}

}  // namespace kelvo
