/*
 * Packs a StatisticsStamp into one fixed 32-byte record and back, and computes the hash stored in
 * it. Reading and writing share the same offsets, so a layout change has to reach both. The hash
 * works on bytes in memory, so the statistics files must be encoded or read before it is taken.
 */
#include "summary/statistics_stamp.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "logbook/logbook_names.h"
#include "platform/files.h"

namespace kelvo {

namespace {

constexpr std::size_t kStampSize = 32;
constexpr std::string_view kStampMagic = "KELVOSST";
// Bytes 9 to 11 and 24 to 31 belong to no field and are written as zero.
enum : std::size_t { kStateAt = 8, kContactsAt = 12, kHashAt = 16 };
constexpr std::uint8_t kStateOpen = 1, kStateClosed = 2;

using StampBytes = std::array<std::uint8_t, kStampSize>;

// FNV-1a over 64 bits.
void Mix(std::uint64_t& h, const std::vector<std::uint8_t>& bytes) {
  // The state is carried on in h, so successive calls hash the joined bytes: "ab" then "c" ends
  // the same as "a" then "bc".
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ULL;
  }
}

}  // namespace

std::string StatisticsStampPath(const std::string& logPath) {
  std::string dir, name;
  SplitPath(logPath, dir, name);
  return dir + CompanionName(name, "SST");
}

std::optional<StatisticsStamp> ReadStatisticsStamp(const std::string& path) {
  if (!FileExists(path)) return std::nullopt;
  RecordFile file;
  StampBytes rec{};
  if (!file.Open(path, kStampSize, RecordFile::Mode::ReadOnly) || !file.Read(0, rec))
    return std::nullopt;
  StatisticsStamp stamp;
  // A record without the magic still gives a stamp, but never a closed one, whatever its state
  // byte says.
  const bool ours = std::equal(kStampMagic.begin(), kStampMagic.end(), rec.begin());
  stamp.closed = ours && rec[kStateAt] == kStateClosed;
  stamp.contacts = static_cast<std::int32_t>(GetU32(rec, kContactsAt));
  stamp.filesHash =
      GetU32(rec, kHashAt) | (static_cast<std::uint64_t>(GetU32(rec, kHashAt + 4)) << 32);
  return stamp;
}

bool WriteStatisticsStamp(const std::string& path, const StatisticsStamp& stamp) {
  StampBytes rec{};
  std::copy(kStampMagic.begin(), kStampMagic.end(), rec.begin());
  rec[kStateAt] = stamp.closed ? kStateClosed : kStateOpen;
  // The cast keeps the bit pattern: a count of -1 is stored as FFFFFFFFh and read back as -1.
  PutU32(rec, kContactsAt, static_cast<std::uint32_t>(stamp.contacts));
  PutU32(rec, kHashAt, static_cast<std::uint32_t>(stamp.filesHash));
  PutU32(rec, kHashAt + 4, static_cast<std::uint32_t>(stamp.filesHash >> 32));
  RecordFile file;
  return file.Open(path, kStampSize, RecordFile::Mode::CreateOrOpen) && file.Write(0, rec) &&
         file.Sync();
}

std::uint64_t StatisticsFilesHash(const SummaryFileBytes& files) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  // The zone block has a fixed size, so the two files follow each other
  // unambiguously.
  Mix(h, files.countries);
  Mix(h, files.zones);
  // Full figures count only where they are kept, so stamps written before
  // they were still match.
  if (!files.full.empty()) Mix(h, files.full);
  return h;
}

}  // namespace kelvo
