/*
 * Moves the statistics between a LogSummary and its two files, with SummaryFileBytes as the step
 * between. Loading reads both files and then decodes them; saving encodes the whole summary first
 * and then replaces the files that differ. Because the byte form stands on its own, it can be
 * loaded or written without going through the other direction.
 */
#include "summary/summary_files.h"

#include <algorithm>

#include "platform/files.h"

namespace kelvo {

SummaryFileBytes ReadSummaryFiles(const SummaryPaths& paths) {
  return {ReadWholeFile(paths.countries).value_or(std::vector<std::uint8_t>{}),
          ReadWholeFile(paths.zones).value_or(std::vector<std::uint8_t>{})};
}

void LoadSummaryFiles(LogSummary& summary, const SummaryFileBytes& files) {
  // Emptied first because the records are appended to the list; their order in the file becomes
  // the list order.
  summary.Clear();
  // The division drops an incomplete last record: 700 bytes give 2 records, and the remaining 18
  // are ignored.
  const std::size_t records = files.countries.size() / kCountryCountsSize;
  for (std::size_t i = 0; i < records; ++i) {
    ConstByteSpan rec(files.countries.data() + i * kCountryCountsSize, kCountryCountsSize);
    summary.AppendCountry(DecodeCountryCounts(rec));
  }
  // The decoder reads the full 40560 bytes, so a short file is padded with zeros here and a longer
  // one is cut.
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

SummarySaveResult WriteSummary(const LogSummary& summary, const SummaryPaths& paths) {
  return WriteSummaryFiles(EncodeSummaryFiles(summary), paths);
}

SummarySaveResult WriteSummaryFiles(const SummaryFileBytes& files, const SummaryPaths& paths) {
  // Both new files are written before either replaces its old one, so a
  // file that cannot be written leaves both as they were. A file that
  // already holds these bytes is not written at all.
  const SummaryFileBytes current = ReadSummaryFiles(paths);
  FileReplacement countries(paths.countries), zones(paths.zones);
  // A missing file reads as empty, which equals the bytes of a summary without countries. The
  // existence test makes sure the file is created in that case too.
  const bool newCountries = current.countries != files.countries || !FileExists(paths.countries);
  const bool newZones = current.zones != files.zones || !FileExists(paths.zones);
  // The first failure ends the save, and its path is the one SummaryNotSavedText puts at the head
  // of the message.
  if (newCountries && !countries.Write(files.countries)) return {false, paths.countries};
  if (newZones && !zones.Write(files.zones)) return {false, paths.zones};
  if (newCountries && !countries.Commit()) return {false, paths.countries};
  if (newZones && !zones.Commit()) return {false, paths.zones};
  return {};
}

SummarySaveResult SaveSummary(LogSummary& summary, const SummaryPaths& paths) {
  SummarySaveResult result = WriteSummary(summary, paths);
  // Cleared only after writing, since the bytes are encoded from this summary.
  summary.Clear();
  return result;
}

}  // namespace kelvo
