#include "summary/summary_files.h"

#include <algorithm>
#include <vector>

#include "platform/files.h"

namespace kelvo {

void LoadSummary(LogSummary& summary, const SummaryPaths& paths) {
  summary.Clear();
  if (auto bytes = ReadWholeFile(paths.countries)) {
    const std::size_t records = bytes->size() / kCountryCountsSize;
    for (std::size_t i = 0; i < records; ++i) {
      ConstByteSpan rec(bytes->data() + i * kCountryCountsSize, kCountryCountsSize);
      summary.AppendCountry(DecodeCountryCounts(rec));
    }
  }
  if (auto bytes = ReadWholeFile(paths.zones)) {
    std::vector<std::uint8_t> block(kZoneCountsSize, 0);
    std::copy_n(bytes->begin(), std::min(bytes->size(), kZoneCountsSize), block.begin());
    DecodeZoneCounts(block, summary.Zones());
  }
}

bool WriteSummary(const LogSummary& summary, const SummaryPaths& paths) {
  const auto& countries = summary.Countries();
  std::vector<std::uint8_t> csu(countries.size() * kCountryCountsSize);
  for (std::size_t i = 0; i < countries.size(); ++i) {
    EncodeCountryCounts(countries[i], ByteSpan(csu.data() + i * kCountryCountsSize,
                                               kCountryCountsSize));
  }
  std::vector<std::uint8_t> zsu(kZoneCountsSize);
  EncodeZoneCounts(summary.Zones(), zsu);
  const bool countriesWritten = WriteFileAtomically(paths.countries, csu);
  const bool zonesWritten = WriteFileAtomically(paths.zones, zsu);
  return countriesWritten && zonesWritten;
}

bool SaveSummary(LogSummary& summary, const SummaryPaths& paths) {
  const bool written = WriteSummary(summary, paths);
  summary.Clear();
  return written;
}

}  // namespace kelvo
