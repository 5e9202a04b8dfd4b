/*
 * Builds logbook header records from the band and mode tables and loads them back.
 * BuildHeaderRecord and ApplyHeaderRecord mirror each other and share one set of offsets; the
 * functions that take a path open the file, move records through that pair and report failure as
 * false.
 */
#include "logbook/header_records.h"

#include "logbook/real48.h"
#include "platform/files.h"

namespace kelvo {

namespace {

enum : std::size_t {
  // In record 0 each text takes its width plus a length byte: 46 + 31 = 77, then 77 + 5 = 82. The
  // six-byte real at 82 ends where the modes begin, at 88.
  kIdentityAt = 0,
  kMakerAt = 46,
  kVersionTextAt = 77,
  kVersionAt = 82,
  kModesAt = 88,
  kModeStride = 5,
  kBandStride = 20,
  // These three count from the start of a band's 20-byte slot, not of the record.
  kBandNameAt = 0,
  kBandLowerAt = 4,
  kBandUpperAt = 12,
};

constexpr std::size_t kIdentityWidth = 45, kMakerWidth = 30, kVersionWidth = 4, kModeWidth = 4,
                      kBandNameWidth = 3, kLimitWidth = 7;

// Bands held by header record n (1..3): record 1 bands 1..5, 2 bands 6..10,
// 3 bands 11..13.
int FirstBand(int n) { return (n - 1) * 5 + 1; }
// Record 2 ends at 6 + 4 = 10; the same sum would take record 3 to 15, past the table's end.
int LastBand(int n) { return n == 3 ? kBandCount : FirstBand(n) + 4; }

}  // namespace

QsoBytes BuildHeaderRecord(int n, const BandTable& bands, const ModeTable& modes) {
  QsoBytes rec{};
  if (n == 0) {
    PutShortStr(rec, kIdentityAt, kIdentityWidth, kLogBookIdentity);
    PutShortStr(rec, kMakerAt, kMakerWidth, kLogBookMaker);
    PutShortStr(rec, kVersionTextAt, kVersionWidth, kLogBookVersionText);
    Real48 version = EncodeReal48(kLogBookVersion);
    std::copy(version.begin(), version.end(), rec.begin() + kVersionAt);
    for (int m = 1; m <= kModeCount; ++m)
      PutShortStr(rec, kModesAt + (m - 1) * kModeStride, kModeWidth, modes.Name(m));
  } else if (n >= 1 && n <= 3) {
    for (int b = FirstBand(n); b <= LastBand(n); ++b) {
      // Slots restart in each record: band 7 is the second in record 2, so it lies at (7 - 6) * 20
      // = 20.
      std::size_t at = static_cast<std::size_t>(b - FirstBand(n)) * kBandStride;
      const BandRow& row = bands.Row(b);
      PutShortStr(rec, at + kBandNameAt, kBandNameWidth, row.name);
      PutShortStr(rec, at + kBandLowerAt, kLimitWidth, row.lower);
      PutShortStr(rec, at + kBandUpperAt, kLimitWidth, row.upper);
    }
  }
  return rec;
}

void ApplyHeaderRecord(int n, ConstByteSpan rec, BandTable& bands, ModeTable& modes) {
  if (n == 0) {
    // Only the mode names come back from record 0; its version is not checked here.
    for (int m = 1; m <= kModeCount; ++m)
      modes.Name(m) = GetShortStr(rec, kModesAt + (m - 1) * kModeStride, kModeWidth);
  } else if (n >= 1 && n <= 3) {
    for (int b = FirstBand(n); b <= LastBand(n); ++b) {
      std::size_t at = static_cast<std::size_t>(b - FirstBand(n)) * kBandStride;
      bands.SetName(b, GetShortStr(rec, at + kBandNameAt, kBandNameWidth));
      bands.Row(b).lower = GetShortStr(rec, at + kBandLowerAt, kLimitWidth);
      bands.Row(b).upper = GetShortStr(rec, at + kBandUpperAt, kLimitWidth);
    }
  }
}

bool HasLogBookVersion(ConstByteSpan record0) {
  // Comparing the reals exactly works because 3.0 fits a 48-bit real without rounding.
  return GetShortStr(record0, kVersionTextAt, kVersionWidth) == kLogBookVersionText &&
         DecodeReal48(record0.subspan(kVersionAt, 6)) == kLogBookVersion;
}

bool WriteHeaderRecord(const std::string& path, int n, const BandTable& bands,
                       const ModeTable& modes) {
  if (n < 0 || n >= kHeaderRecords) return false;
  RecordFile file;
  if (!file.Open(path, kQsoRecordSize, RecordFile::Mode::CreateOrOpen)) return false;
  QsoBytes rec = BuildHeaderRecord(n, bands, modes);
  return file.Write(n, rec);
}

bool ReadHeaderRecord(const std::string& path, int n, BandTable& bands, ModeTable& modes) {
  if (n < 0 || n >= kHeaderRecords) return false;
  RecordFile file;
  if (!file.Open(path, kQsoRecordSize, RecordFile::Mode::ReadOnly)) return false;
  QsoBytes rec{};
  if (!file.Read(n, rec)) return false;
  ApplyHeaderRecord(n, rec, bands, modes);
  return true;
}

namespace {

bool StoreHeaderRecords(const std::string& path, int first, int last, const BandTable& bands,
                        const ModeTable& modes) {
  RecordFile file;
  if (!file.Open(path, kQsoRecordSize, RecordFile::Mode::ReadWrite)) return false;
  for (int n = first; n <= last; ++n)
    if (!file.Write(n, BuildHeaderRecord(n, bands, modes))) return false;
  // One sync covers the whole run. A failed write returns before it, and records already written
  // in this run stay changed in the file.
  return file.Sync();
}

}  // namespace

bool StoreBandTable(const std::string& path, const BandTable& bands, const ModeTable& modes) {
  return StoreHeaderRecords(path, 1, 3, bands, modes);
}

bool StoreModeTable(const std::string& path, const BandTable& bands, const ModeTable& modes) {
  // Record 0 is rebuilt whole, so the identity and version are stamped again along with the modes.
  return StoreHeaderRecords(path, 0, 0, bands, modes);
}

}  // namespace kelvo
