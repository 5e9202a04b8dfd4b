// What the benchmarks share to set up their logbooks: a directory on disk
// for one run, the generator of a large logbook and the page-cache control
// that honest first (cold) runs and sync figures need.
//
//   BenchDir dir;
//   std::int32_t made = GenerateLogBook(dir.Path(), "BIG.KLV", 1'000'000,
//                                       [](std::int32_t n, QsoRecord& rec, std::string& remark)
//                                       {...});
//   LogBookFile log;  // then open dir.Path() + "BIG.KLV" as the program does
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "logbook/logbook_file.h"
#include "logbook/qso_record.h"
#include "platform/bytes.h"
#include "setup/band_mode_tables.h"
#include "tests/support/temp_dir.h"

namespace kelvo::bench {

// A fresh directory for one run, removed with its files afterwards; its path
// ends in "/". It lies under KELVO_BENCH_DIR when set, else under /var/tmp:
// a disk, where /tmp may be memory, so that syncs and cold reads cost what
// they cost on an operator's machine.
class BenchDir : public test::TempDir {
 public:
  BenchDir() : TempDir(Parent()) {}

 private:
  static std::string Parent() {
    const char* base = std::getenv("KELVO_BENCH_DIR");
    return base && *base ? base : "/var/tmp";
  }
};

// Writes the file's pages to the disk and drops them from the page cache,
// so that the next read comes from the disk. False when the file cannot be
// opened or synced.
inline bool DropFromPageCache(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
  return ok;
}

// Fills contact n (1-based) of a generated logbook. The record comes in
// empty (every text empty, every number 0); a remark left non-empty is
// stored in the remark file and referenced by the contact.
using ContactMaker = std::function<void(std::int32_t n, QsoRecord& rec, std::string& remark)>;

// The date and time of generated contact i, spread over the day and the
// year 1994.
inline void SpreadDateAndTime(QsoRecord& rec, std::int64_t i) {
  rec.Hour = static_cast<std::uint8_t>(i % 24);
  rec.Minute = static_cast<std::uint8_t>(i % 60);
  rec.Month = static_cast<std::uint8_t>(i % 12 + 1);
  rec.Day = static_cast<std::uint8_t>(i % 28 + 1);
  rec.Year = 94;
}

// Creates `dir` + `name` as a new logbook with the default band and mode
// tables (as the program creates one) and appends `contacts` contacts made
// by `make`, in large blocks. The logbook and its remark file are on the
// disk and out of the page cache when it returns, so that no later sync
// pays for them and a first read is cold. Returns false when a file cannot
// be made or written.
inline bool GenerateLogBook(const std::string& dir, const std::string& name, std::int32_t contacts,
                            const ContactMaker& make) {
  LogBookFile log;
  log.SetLogPath(dir, name);
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  if (!log.OpenLogBook(bands, modes, lists)) return false;
  const std::string logPath = log.LogPath(), memoPath = log.CompanionPath("MEM");
  log.CloseLogBook();

  std::FILE* klv = std::fopen(logPath.c_str(), "ab");
  std::FILE* mem = std::fopen(memoPath.c_str(), "ab");
  bool ok = klv != nullptr && mem != nullptr;
  std::vector<std::uint8_t> records, remarks;
  constexpr std::size_t kBlock = 1 << 20;
  std::int32_t nextRemark = 0;
  for (std::int32_t n = 1; ok && n <= contacts; ++n) {
    QsoRecord rec;
    std::string remark;
    make(n, rec, remark);
    rec.MemoRef = kNoRemark;
    if (!remark.empty()) {
      std::vector<std::uint8_t> slot(kMemoRecordSize, 0);
      PutShortStr(slot, 0, kRemarkWidth, remark);
      remarks.insert(remarks.end(), slot.begin(), slot.end());
      rec.MemoRef = nextRemark++;
    }
    const QsoBytes bytes = EncodeQsoRecord(rec);
    records.insert(records.end(), bytes.begin(), bytes.end());
    if (records.size() >= kBlock || n == contacts) {
      ok = std::fwrite(records.data(), 1, records.size(), klv) == records.size();
      ok = ok && std::fwrite(remarks.data(), 1, remarks.size(), mem) == remarks.size();
      records.clear();
      remarks.clear();
    }
  }
  if (klv && std::fclose(klv) != 0) ok = false;
  if (mem && std::fclose(mem) != 0) ok = false;
  return ok && DropFromPageCache(logPath) && DropFromPageCache(memoPath);
}

}  // namespace kelvo::bench
