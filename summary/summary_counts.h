// The statistics counters of a logbook and their fixed layouts: a counter
// table of worked and confirmed counts per mode and band, one per worked
// country (CountryCounts, the records of the "CSU" file) and one per CQ and
// ITU zone (ZoneCounts, the single record of the "ZSU" file).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/bytes.h"

namespace kelvo {

constexpr int kSummaryModes = 6;   // mode index 1..6
constexpr int kSummaryBands = 13;  // band index 1..13
constexpr int kCqZones = 40;
constexpr int kItuZones = 90;

constexpr std::size_t kCountTableSize = kSummaryModes * kSummaryBands * 4;  // 312
constexpr std::size_t kCountryCountsSize = 341;
constexpr std::size_t kZoneCountsSize = (kCqZones + kItuZones) * kCountTableSize;  // 40560
constexpr std::size_t kCountsNameWidth = 21;
constexpr std::size_t kCountsContinentWidth = 2;

// In memory a count is 32 bits, so an active station's figures never wrap;
// in the files it keeps its signed 16-bit field (see kMaxStoredCount).
// Counts may go below zero: nothing stops an inconsistent file or call
// sequence from un-counting what was never counted.
struct CountPair {
  std::int32_t worked = 0;
  std::int32_t confirmed = 0;
  bool operator==(const CountPair&) const = default;
};

// A count above the file's field is saved as its largest value (below it,
// as its smallest). A file holding either value, or any count below zero,
// no longer holds the true figure: the logbook's contacts are counted
// again when it opens.
constexpr std::int32_t kMaxStoredCount = 32767;
constexpr std::int32_t kMinStoredCount = -32768;

// 6 x 13 count pairs, mode-major: the pair of (m, b) is stored at byte
// (m - 1) * 52 + (b - 1) * 4.
class CountTable {
 public:
  // m 1..6, b 1..13; the caller keeps the indices in range.
  CountPair& At(int mode, int band) { return pairs_[Slot(mode, band)]; }
  const CountPair& At(int mode, int band) const { return pairs_[Slot(mode, band)]; }
  static bool InRange(int mode, int band) {
    return mode >= 1 && mode <= kSummaryModes && band >= 1 && band <= kSummaryBands;
  }
  bool operator==(const CountTable&) const = default;

  // True when some count is below zero or at the file field's largest
  // value: the table no longer holds true figures.
  bool HoldsUntrueCount() const;
  // True when some count is below zero.
  bool HoldsNegativeCount() const;

  // Counts saved into the 16-bit fields, cut to kMinStoredCount and
  // kMaxStoredCount.
  void Encode(ByteSpan rec, std::size_t off) const;
  void Decode(ConstByteSpan rec, std::size_t off);

 private:
  static std::size_t Slot(int mode, int band) {
    return static_cast<std::size_t>((mode - 1) * kSummaryBands + (band - 1));
  }
  std::array<CountPair, kSummaryModes * kSummaryBands> pairs_{};
};

// Adds `delta` (+1 or -1); a count at the end of its range stays there.
inline void Bump(std::int32_t& count, int delta) {
  const std::int64_t next = static_cast<std::int64_t>(count) + delta;
  if (next >= INT32_MIN && next <= INT32_MAX) count = static_cast<std::int32_t>(next);
}

// One worked country. In the file: ShortStr[21] name at 0, ShortStr[2]
// continent at 22, the counter table at 25, and 4 bytes at 337 that held a
// link between nodes in memory; they mean nothing in the file, are written
// as zeros and ignored when read.
struct CountryCounts {
  std::string name;
  std::string continent;
  CountTable counts;
  bool operator==(const CountryCounts&) const = default;
};

// Bytes past each string's length are zero.
void EncodeCountryCounts(const CountryCounts& node, ByteSpan out);
// `in` holds at least 341 bytes; a length byte larger than its field reads
// as the whole field.
CountryCounts DecodeCountryCounts(ConstByteSpan in);

// CQ zone z at (z - 1) * 312, ITU zone z at 12480 + (z - 1) * 312.
struct ZoneCounts {
  std::array<CountTable, kCqZones> cq{};
  std::array<CountTable, kItuZones> itu{};

  // z 1..40 / 1..90.
  CountTable& Cq(int zone) { return cq[static_cast<std::size_t>(zone - 1)]; }
  const CountTable& Cq(int zone) const { return cq[static_cast<std::size_t>(zone - 1)]; }
  CountTable& Itu(int zone) { return itu[static_cast<std::size_t>(zone - 1)]; }
  const CountTable& Itu(int zone) const { return itu[static_cast<std::size_t>(zone - 1)]; }
  bool operator==(const ZoneCounts&) const = default;
  bool HoldsUntrueCount() const;
};

void EncodeZoneCounts(const ZoneCounts& zones, ByteSpan out);  // 40560 bytes
void DecodeZoneCounts(ConstByteSpan in, ZoneCounts& zones);

}  // namespace kelvo
