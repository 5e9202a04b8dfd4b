/*
 * Converts the counters between 32-bit counts in memory and 16-bit fields in the file records, and
 * tells from the counts whether they can still be true. The country and zone functions only place
 * the parts; the counts themselves go through CountTable::Encode and Decode. Encoding cuts a count
 * that does not fit, so a decoded table may differ from the one that was saved.
 */
#include "summary/summary_counts.h"

#include <algorithm>

namespace kelvo {

namespace {
constexpr std::size_t kNameOffset = 0;
// The name takes a length byte and 21 characters, so the continent starts at 22; its 3 bytes put
// the table at 25, and the table's 312 bytes put the link at 337.
constexpr std::size_t kContinentOffset = 22;
constexpr std::size_t kTableOffset = 25;
constexpr std::size_t kLinkOffset = 337;
constexpr std::size_t kItuOffset = kCqZones * kCountTableSize;
}  // namespace

namespace {

std::int16_t Stored(std::int32_t count) {
  return static_cast<std::int16_t>(std::clamp(count, kMinStoredCount, kMaxStoredCount));
}

// A count of exactly 32767 is taken as untrue as well, because a count of 40000 is saved as that
// same value.
bool Untrue(std::int32_t count) { return count < 0 || count >= kMaxStoredCount; }

}  // namespace

bool CountTable::HoldsUntrueCount() const {
  return std::any_of(pairs_.begin(), pairs_.end(),
                     [](const CountPair& p) { return Untrue(p.worked) || Untrue(p.confirmed); });
}

bool CountTable::HoldsNegativeCount() const {
  return std::any_of(pairs_.begin(), pairs_.end(),
                     [](const CountPair& p) { return p.worked < 0 || p.confirmed < 0; });
}

bool ZoneCounts::HoldsUntrueCount() const {
  auto untrue = [](const CountTable& t) { return t.HoldsUntrueCount(); };
  return std::any_of(cq.begin(), cq.end(), untrue) || std::any_of(itu.begin(), itu.end(), untrue);
}

void CountTable::Encode(ByteSpan rec, std::size_t off) const {
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    // Pair i is slot i of the table: mode 2, band 3 is slot 15, so its worked count lies at byte
    // 60 and its confirmed count at 62.
    PutI16(rec, off + i * 4, Stored(pairs_[i].worked));
    PutI16(rec, off + i * 4 + 2, Stored(pairs_[i].confirmed));
  }
}

void CountTable::Decode(ConstByteSpan rec, std::size_t off) {
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    pairs_[i].worked = GetI16(rec, off + i * 4);
    pairs_[i].confirmed = GetI16(rec, off + i * 4 + 2);
  }
}

void EncodeCountryCounts(const CountryCounts& node, ByteSpan out) {
  // Zeroing first fixes the bytes that no field sets, so equal records encode to equal bytes;
  // WriteSummaryFiles compares them and StatisticsFilesHash hashes them.
  std::fill(out.begin(), out.begin() + kCountryCountsSize, std::uint8_t{0});
  PutShortStr(out, kNameOffset, kCountsNameWidth, node.name);
  PutShortStr(out, kContinentOffset, kCountsContinentWidth, node.continent);
  node.counts.Encode(out, kTableOffset);
  PutU32(out, kLinkOffset, 0);
}

CountryCounts DecodeCountryCounts(ConstByteSpan in) {
  CountryCounts node;
  node.name = GetShortStr(in, kNameOffset, kCountsNameWidth);
  node.continent = GetShortStr(in, kContinentOffset, kCountsContinentWidth);
  node.counts.Decode(in, kTableOffset);
  return node;
}

void EncodeZoneCounts(const ZoneCounts& zones, ByteSpan out) {
  for (int z = 1; z <= kCqZones; ++z) {
    zones.Cq(z).Encode(out, static_cast<std::size_t>(z - 1) * kCountTableSize);
  }
  for (int z = 1; z <= kItuZones; ++z) {
    // ITU zone 1 starts at 12480, right behind the CQ zones, and zone 90 ends at 40560, the size
    // of the block.
    zones.Itu(z).Encode(out, kItuOffset + static_cast<std::size_t>(z - 1) * kCountTableSize);
  }
}

void DecodeZoneCounts(ConstByteSpan in, ZoneCounts& zones) {
  for (int z = 1; z <= kCqZones; ++z) {
    zones.Cq(z).Decode(in, static_cast<std::size_t>(z - 1) * kCountTableSize);
  }
  for (int z = 1; z <= kItuZones; ++z) {
    zones.Itu(z).Decode(in, kItuOffset + static_cast<std::size_t>(z - 1) * kCountTableSize);
  }
}

}  // namespace kelvo
