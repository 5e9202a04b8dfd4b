// Expected statistics file bytes, laid out by hand from the record layouts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::test {

using SummaryBytes = std::vector<std::uint8_t>;

// Puts a worked/confirmed pair (little-endian, signed 16-bit) at byte `at`.
inline void PutPairBytes(SummaryBytes& b, std::size_t at, int worked, int confirmed) {
  b.at(at) = static_cast<std::uint8_t>(worked & 0xFF);
  b.at(at + 1) = static_cast<std::uint8_t>((worked >> 8) & 0xFF);
  b.at(at + 2) = static_cast<std::uint8_t>(confirmed & 0xFF);
  b.at(at + 3) = static_cast<std::uint8_t>((confirmed >> 8) & 0xFF);
}

inline std::size_t PairOffset(int mode, int band) {
  return static_cast<std::size_t>((mode - 1) * 52 + (band - 1) * 4);
}

// One 341-byte "CSU" record: name at 0, continent at 22, the pair (mode,
// band) of the table at 25, the 4 link bytes at 337 zero.
inline SummaryBytes CountryRecord(const std::string& name, const std::string& continent, int mode,
                                  int band, int worked, int confirmed) {
  SummaryBytes rec(341, 0);
  rec[0] = static_cast<std::uint8_t>(name.size());
  std::copy(name.begin(), name.end(), rec.begin() + 1);
  rec[22] = static_cast<std::uint8_t>(continent.size());
  std::copy(continent.begin(), continent.end(), rec.begin() + 23);
  PutPairBytes(rec, 25 + PairOffset(mode, band), worked, confirmed);
  return rec;
}

// Pair (mode, band) of CQ zone z / ITU zone z in the 40560-byte block.
inline void PutCqPair(SummaryBytes& zsu, int zone, int mode, int band, int worked, int confirmed) {
  PutPairBytes(zsu, static_cast<std::size_t>(zone - 1) * 312 + PairOffset(mode, band), worked,
               confirmed);
}
inline void PutItuPair(SummaryBytes& zsu, int zone, int mode, int band, int worked, int confirmed) {
  PutPairBytes(zsu, 12480 + static_cast<std::size_t>(zone - 1) * 312 + PairOffset(mode, band),
               worked, confirmed);
}

inline void AppendBytes(SummaryBytes& to, const SummaryBytes& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace kelvo::test
