/*
 * Turns the counts of a summary into a byte block of 32-bit figures and puts such a block back
 * into a summary. The encoder and the decoder walk the same order, countries first, then CQ zones,
 * then ITU zones, with no tags between tables, so a change to one side needs the same change on
 * the other. A block is applied only after its size, both hashes and each cell cut to 16 bits
 * agree with the two statistics files, and those checks finish before the summary is touched.
 */
#include "summary/full_figures.h"

#include <algorithm>
#include <string_view>

#include "platform/bytes.h"

namespace kelvo {

namespace {

constexpr std::string_view kMagic = "KELVOSFF";
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 24;  // magic, version, count, files hash
constexpr std::size_t kPairs = kSummaryModes * kSummaryBands;
constexpr std::size_t kTableBytes = kPairs * 8;
constexpr std::size_t kZoneTables = kCqZones + kItuZones;
constexpr std::size_t kCountryTableOffset = 25;  // the table in a country record

constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

// Takes the running hash as `h`, so hashing one buffer and passing the result on for the next
// equals hashing the two joined together. The product wraps modulo 2^64 by design.
std::uint64_t Fnv(std::uint64_t h, const std::uint8_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= kFnvPrime;
  }
  return h;
}

constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ULL;

std::uint64_t FilesHash(const std::vector<std::uint8_t>& countries,
                        const std::vector<std::uint8_t>& zones) {
  // The zone block has a fixed size, so the two follow each other
  // unambiguously.
  return Fnv(Fnv(kFnvStart, countries.data(), countries.size()), zones.data(), zones.size());
}

void PutU64(ByteSpan out, std::size_t at, std::uint64_t v) {
  PutU32(out, at, static_cast<std::uint32_t>(v));
  PutU32(out, at + 4, static_cast<std::uint32_t>(v >> 32));
}

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
std::uint64_t GetU64(ConstByteSpan in, std::size_t at) {
  return GetU32(in, at) | (static_cast<std::uint64_t>(GetU32(in, at + 4)) << 32);
}

// The limit itself counts as beyond: a stored 32767 may stand for 32767 or for 40000, and the cell
// cannot tell which.
bool Beyond(std::int32_t count) { return count >= kMaxStoredCount; }

bool TableNeedsFullFigures(const CountTable& t) {
  for (int m = 1; m <= kSummaryModes; ++m)
    for (int b = 1; b <= kSummaryBands; ++b)
      if (Beyond(t.At(m, b).worked) || Beyond(t.At(m, b).confirmed)) return true;
  return false;
}

// Mode is the outer loop and band the inner, so pair i is mode i / kSummaryBands + 1, band i %
// kSummaryBands + 1. FitsCells relies on this matching the order of the 16-bit cells.
void PutTable(ByteSpan out, std::size_t at, const CountTable& t) {
  for (int m = 1; m <= kSummaryModes; ++m)
    for (int b = 1; b <= kSummaryBands; ++b) {
      PutI32(out, at, t.At(m, b).worked);
      PutI32(out, at + 4, t.At(m, b).confirmed);
      at += 8;
    }
}

void GetTable(ConstByteSpan in, std::size_t at, CountTable& t) {
  for (int m = 1; m <= kSummaryModes; ++m)
    for (int b = 1; b <= kSummaryBands; ++b) {
      t.At(m, b).worked = GetI32(in, at);
      t.At(m, b).confirmed = GetI32(in, at + 4);
      at += 8;
    }
}

std::int32_t Cut(std::int32_t count) { return std::clamp(count, kMinStoredCount, kMaxStoredCount); }

// Whether the table of full figures at `at` is, cut to the files' fields,
// the table of 16-bit cells at `cellsAt` of `cells`.
bool FitsCells(ConstByteSpan full, std::size_t at, ConstByteSpan cells, std::size_t cellsAt) {
  // A pair takes 8 bytes here and 4 in the files: pair 2 compares bytes 16 and 20 with bytes 8 and
  // 10. A full count of 40000 fits a cell of 32767, but not one of 32766.
  for (std::size_t i = 0; i < kPairs; ++i) {
    if (Cut(GetI32(full, at + i * 8)) != GetI16(cells, cellsAt + i * 4) ||
        Cut(GetI32(full, at + i * 8 + 4)) != GetI16(cells, cellsAt + i * 4 + 2))
      return false;
  }
  return true;
}

// The last 8 bytes are the closing hash. With no countries the block is 24 + 130 * 624 + 8 = 81152
// bytes.
std::size_t SizeFor(std::size_t countries) {
  return kHeaderSize + (countries + kZoneTables) * kTableBytes + 8;
}

}  // namespace

bool NeedsFullFigures(const LogSummary& summary) {
  for (const CountryCounts& c : summary.Countries())
    if (TableNeedsFullFigures(c.counts)) return true;
  const ZoneCounts& z = summary.Zones();
  return std::any_of(z.cq.begin(), z.cq.end(), TableNeedsFullFigures) ||
         std::any_of(z.itu.begin(), z.itu.end(), TableNeedsFullFigures);
}

std::vector<std::uint8_t> EncodeFullFigures(const LogSummary& summary,
                                            const std::vector<std::uint8_t>& countries,
                                            const std::vector<std::uint8_t>& zones,
                                            std::uint64_t* filesHash) {
  const std::size_t n = summary.Countries().size();
  std::vector<std::uint8_t> out(SizeFor(n), 0);
  std::copy(kMagic.begin(), kMagic.end(), out.begin());
  PutU32(out, 8, kVersion);
  PutU32(out, 12, static_cast<std::uint32_t>(n));
  const std::uint64_t ofTheFiles = FilesHash(countries, zones);
  PutU64(out, 16, ofTheFiles);
  std::size_t at = kHeaderSize;
  for (const CountryCounts& c : summary.Countries()) {
    PutTable(out, at, c.counts);
    at += kTableBytes;
  }
  for (const CountTable& t : summary.Zones().cq) {
    PutTable(out, at, t);
    at += kTableBytes;
  }
  for (const CountTable& t : summary.Zones().itu) {
    PutTable(out, at, t);
    at += kTableBytes;
  }
  if (filesHash == nullptr) {
    PutU64(out, at, Fnv(kFnvStart, out.data(), at));
    return out;
  }
  // The stamp's hash goes on from the two files' over these bytes: both
  // chains in one loop, side by side.
  std::uint64_t own = kFnvStart, stamp = ofTheFiles;
  for (std::size_t i = 0; i < at; ++i) {
    own = (own ^ out[i]) * kFnvPrime;
    stamp = (stamp ^ out[i]) * kFnvPrime;
  }
  // Must be written before the stamp's last step: the block's own hash stops short of these 8
  // bytes, while the stamp's hash covers them too.
  PutU64(out, at, own);
  *filesHash = Fnv(stamp, out.data() + at, 8);
  return out;
}

bool FullFiguresBelongTo(const std::vector<std::uint8_t>& full,
                         const std::vector<std::uint8_t>& countries,
                         const std::vector<std::uint8_t>& zones) {
  // The minimum size keeps the header reads and the subtraction of 8 below in range; the fixed
  // zone size does the same for the zone cells.
  if (full.size() < kHeaderSize + 8 || zones.size() != kZoneCountsSize) return false;
  if (!std::equal(kMagic.begin(), kMagic.end(), full.begin())) return false;
  if (GetU32(full, 8) != kVersion) return false;
  const std::size_t n = GetU32(full, 12);
  // The count comes from the block itself, so it must match both the countries file and the exact
  // block size before it steers any table read.
  if (n != countries.size() / kCountryCountsSize || full.size() != SizeFor(n)) return false;
  const std::size_t end = full.size() - 8;
  // The first hash catches a damaged block, the second an intact one written for other statistics
  // files.
  if (GetU64(full, end) != Fnv(kFnvStart, full.data(), end) ||
      GetU64(full, 16) != FilesHash(countries, zones))
    return false;
  // The cells the files hold are the full figures cut to their fields.
  std::size_t at = kHeaderSize;
  for (std::size_t i = 0; i < n; ++i, at += kTableBytes)
    if (!FitsCells(full, at, countries, i * kCountryCountsSize + kCountryTableOffset)) return false;
  // One run covers both kinds: z 0 to 39 are the CQ tables, 40 to 129 the ITU tables right behind
  // them.
  for (std::size_t z = 0; z < kZoneTables; ++z, at += kTableBytes)
    if (!FitsCells(full, at, zones, z * kCountTableSize)) return false;
  return true;
}

bool ApplyFullFigures(LogSummary& summary, const std::vector<std::uint8_t>& full,
                      const std::vector<std::uint8_t>& countries,
                      const std::vector<std::uint8_t>& zones) {
  const std::size_t n = summary.Countries().size();
  // The summary's own country count is compared too, because the loop below uses it to index both
  // the nodes and the block.
  if (!FullFiguresBelongTo(full, countries, zones) || GetU32(full, 12) != n) return false;
  std::size_t at = kHeaderSize;
  // Tables carry no country names: table i goes to node i, so the nodes must still be in file
  // order.
  for (std::size_t i = 0; i < n; ++i, at += kTableBytes) GetTable(full, at, summary.CountsOf(i));
  for (CountTable& t : summary.Zones().cq) {
    GetTable(full, at, t);
    at += kTableBytes;
  }
  for (CountTable& t : summary.Zones().itu) {
    GetTable(full, at, t);
    at += kTableBytes;
  }
  return true;
}

}  // namespace kelvo
