#include "adif/export_adif.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "adif/adif_text.h"
#include "adif/adx.h"
#include "adif/kept_transfer.h"
#include "logbook/logbook_names.h"
#include "platform/files.h"
#include "platform/worker_count.h"

namespace kelvo {

namespace {

constexpr std::size_t kFlushAt = 1 << 20;

bool WriteAll(int fd, std::string_view bytes, int& error) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Asks the system to start writing what the file has so far to the disk,
// so that the disk works while the export goes on and the sync at the end
// waits for little (left all to the sync, a million contacts waited a tenth
// of a second or more for it). Only a request: a pipe or a device refuses
// it, and a failed write shows at the sync.
void StartWritingToDisk(int fd) { sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

ExportResult Failed(std::string why) {
  ExportResult r;
  r.failure = std::move(why);
  return r;
}

// The temporary file of an export to `name`: "." + name + "." and six
// letters or digits (mkostemp's).
bool IsTemporaryOf(std::string_view entry, std::string_view name) {
  const std::size_t head = name.size() + 2;
  if (entry.size() != head + 6 || entry[0] != '.' || entry.substr(1, name.size()) != name ||
      entry[head - 1] != '.')
    return false;
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(head), entry.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporary files a killed export to `name` left in `dir`. A
// running export holds a lock on its own, so only the abandoned go.
void RemoveStaleTemporaries(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return;
  while (const dirent* e = readdir(d)) {
    if (!IsTemporaryOf(e->d_name, name)) continue;
    const std::string path = dir + e->d_name;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlink(path.c_str());
    close(fd);
  }
  closedir(d);
}

constexpr int kMostThreads = 8;

// One range of contacts made into ADIF, with what became of them.
struct Piece {
  AdifWriter out;
  // Each written contact's number and the end of its record in `out`.
  std::vector<std::pair<std::int32_t, std::size_t>> ends;
  std::vector<std::string> notes;  // the first kMostNotes of the range
  std::int64_t exported = 0, deleted = 0, leftOut = 0, corrected = 0;
  bool readFailed = false;
};

// What one thread needs to make ranges into ADIF: its keeper of the kept
// fields, its scanner, its contact.
struct PieceMaker {
  PieceMaker(const LogBookFile& log, ExportKeeper& keeper, std::int32_t perPiece)
      : keeper(keeper), scan(log, 1, 0, static_cast<std::size_t>(perPiece)) {}
  ExportKeeper& keeper;
  QsoScanner scan;
  QsoRecord rec;  // its strings keep their room

  void Make(std::int32_t firstContact, std::int32_t lastContact, AdifForm form, Piece& piece,
            bool restartKeeper) {
    piece.out.Clear();
    if (form == AdifForm::Xml) piece.out.RecordsAsXml();
    piece.ends.clear();
    piece.notes.clear();
    piece.exported = piece.deleted = piece.leftOut = piece.corrected = 0;
    scan.Restart(firstContact, lastContact);
    if (restartKeeper) keeper.Restart(firstContact, lastContact);
    while (scan.Next()) {
      if ((RawRecFlags(scan.Raw()) & kDeletedBit) != 0) {
        ++piece.deleted;
        continue;
      }
      scan.Record(rec);
      const ContactWriter::Outcome outcome =
          keeper.Write(piece.out, scan.Number(), rec, scan.Remark());
      if (outcome != ContactWriter::Outcome::Written) {
        const bool left = outcome == ContactWriter::Outcome::LeftOut;
        ++(left ? piece.leftOut : piece.corrected);
        if (piece.notes.size() < ExportResult::kMostNotes)
          piece.notes.push_back("contact " + std::to_string(scan.Number()) + " (" +
                                WithoutControls(rec.Call) + "): " + keeper.Why() +
                                (left ? ": left out" : ""));
        if (left) continue;
      }
      ++piece.exported;
      piece.ends.emplace_back(scan.Number(), piece.out.Size());
    }
    piece.readFailed = scan.ReadFailed();
  }
};

std::int32_t FirstOf(std::int64_t piece, std::int32_t perPiece) {
  return static_cast<std::int32_t>(piece * perPiece + 1);
}
std::int32_t LastOf(std::int64_t piece, std::int32_t perPiece) {
  return static_cast<std::int32_t>((piece + 1) * perPiece);
}

// Every range made and taken in turn on this thread, with the keeper that
// reads the kept fields from the start.
template <typename Take>
void WriteInOne(const LogBookFile& log, ExportKeeper& keeper, AdifForm form, std::int32_t perPiece,
                std::int64_t pieces, Take& take) {
  PieceMaker maker(log, keeper, perPiece);
  Piece piece;
  for (std::int64_t p = 0; p < pieces; ++p) {
    maker.Make(FirstOf(p, perPiece), LastOf(p, perPiece), form, piece, false);
    if (!take(piece)) return;
  }
}

// The ranges made on one thread per keeper, a few ahead of the one taken
// (in order, on this thread): the ranges held stay as many for any
// logbook. False, having done nothing, when no thread could be started.
template <typename Take>
bool WriteOnThreads(const LogBookFile& log, std::vector<std::unique_ptr<ExportKeeper>>& keepers,
                    AdifForm form, std::int32_t perPiece, std::int64_t pieces, Take& take) {
  const std::size_t slots = 2 * keepers.size();
  std::vector<Piece> held(slots);
  std::vector<std::int64_t> madeIn(slots, -1);  // the range a slot holds, made
  std::mutex mutex;
  std::condition_variable made, freed;
  std::int64_t next = 0;   // the next range to make
  std::int64_t taken = 0;  // ranges taken so far
  bool stop = false;
  auto work = [&](ExportKeeper& keeper) {
    PieceMaker maker(log, keeper, perPiece);
    for (;;) {
      std::int64_t p;
      {
        std::unique_lock lock(mutex);
        freed.wait(lock, [&] {
          return stop || next >= pieces || next < taken + static_cast<std::int64_t>(slots);
        });
        if (stop || next >= pieces) return;
        p = next++;
      }
      const std::size_t slot = static_cast<std::size_t>(p) % slots;
      maker.Make(FirstOf(p, perPiece), LastOf(p, perPiece), form, held[slot], true);
      {
        std::lock_guard lock(mutex);
        madeIn[slot] = p;
      }
      made.notify_one();
    }
  };
  std::vector<std::thread> threads;
  try {
    for (auto& keeper : keepers) threads.emplace_back(work, std::ref(*keeper));
  } catch (const std::system_error&) {
    // The system gave fewer threads: those there are do the work.
    if (threads.empty()) return false;
  }
  for (std::int64_t p = 0; p < pieces; ++p) {
    const std::size_t slot = static_cast<std::size_t>(p) % slots;
    {
      std::unique_lock lock(mutex);
      made.wait(lock, [&] { return madeIn[slot] == p; });
    }
    const bool more = take(held[slot]);
    {
      std::lock_guard lock(mutex);
      taken = p + 1;
      if (!more) stop = true;
    }
    freed.notify_all();
    if (!more) break;
  }
  {
    std::lock_guard lock(mutex);
    stop = true;
  }
  freed.notify_all();
  for (std::thread& t : threads) t.join();
  return true;
}

ExportResult CloseAfter(int fd, ExportResult result) {
  if (close(fd) != 0 && result.ok) {
    result.ok = false;
    result.failure = std::string("could not write: ") + std::strerror(errno);
  }
  return result;
}

}  // namespace

AdifForm AdifFormOf(const std::string& path) {
  return IsAdxPath(path) ? AdifForm::Xml : AdifForm::Tagged;
}

ExportResult ExportAdif(const LogBookFile& log, const ExportTables& tables, int fd,
                        const DateTime& created, OperationProgress& progress, AdifForm form,
                        const ExportWork& work) {
  ExportResult result;
  AdifWriter head;
  if (form == AdifForm::Xml)
    head.XmlHeader("Kelvo logbook " + log.LogFileName(), created);
  else
    head.Header("Kelvo logbook " + log.LogFileName(), created);
  // The first keeper reads the store from the start to the end of the
  // export, so that the others read it as it was then.
  ExportKeeper first(tables);
  if (!first.Open(log)) return Failed(first.Failure());
  const std::int32_t total = log.NextRecordNo() - 1;
  const std::int32_t perPiece = std::max<std::int32_t>(work.contactsPerPiece, 1);
  const std::int64_t pieces =
      (static_cast<std::int64_t>(std::max(total, 0)) + perPiece - 1) / perPiece;
  const int threads = static_cast<int>(std::min<std::int64_t>(
      work.threads > 0 ? std::min(work.threads, kMostThreads) : static_cast<int>(WorkerCount()),
      pieces));
  std::vector<std::unique_ptr<ExportKeeper>> keepers;
  for (int i = 0; i < threads && threads > 1; ++i) {
    keepers.push_back(std::make_unique<ExportKeeper>(tables));
    // A connection the system refuses (no file descriptor left) leaves
    // the work to those there are, or to this thread.
    if (!keepers.back()->OpenBeside(first)) {
      keepers.pop_back();
      break;
    }
  }
  progress.Start(total);

  int error = 0;
  // The progress is told where the writes of a single buffer flushed at
  // kFlushAt would have been: after the contact that filled it.
  std::size_t sinceFlush = head.Size();
  std::size_t unsynced = 0;  // bytes written since the disk was last asked to start
  auto take = [&](const Piece& piece) {
    result.exported += piece.exported;
    result.deleted += piece.deleted;
    result.leftOut += piece.leftOut;
    result.corrected += piece.corrected;
    for (const std::string& note : piece.notes) {
      if (result.notes.size() >= ExportResult::kMostNotes) break;
      result.notes.push_back(note);
    }
    if (!WriteAll(fd, piece.out.Text(), error)) return false;
    unsynced += piece.out.Size();
    if (unsynced >= kFlushAt) {
      StartWritingToDisk(fd);
      unsynced = 0;
    }
    std::size_t from = 0;
    for (const auto& [number, end] : piece.ends) {
      sinceFlush += end - from;
      from = end;
      if (sinceFlush >= kFlushAt) {
        progress.Update(number);
        sinceFlush = 0;
      }
    }
    // A contact that could not be read ends the export there.
    return !piece.readFailed;
  };

  if (WriteAll(fd, head.Text(), error)) {
    if (keepers.empty() || !WriteOnThreads(log, keepers, form, perPiece, pieces, take))
      WriteInOne(log, first, form, perPiece, pieces, take);
  }
  AdifWriter foot;
  if (form == AdifForm::Xml) foot.RecordsAsXml();
  foot.Footer();
  if (error == 0 && WriteAll(fd, foot.Text(), error)) {
    progress.Update(total);
    result.ok = true;
  } else {
    result.failure = std::string("could not write: ") + std::strerror(error);
  }
  return result;
}

std::string RefusedExportTarget(const LogBookFile& log, const std::string& path) {
  const std::string own =
      OwnFileNamedBy(LogBookOwnFiles(log.LogDirectory(), log.LogFileName()), path);
  if (own.empty()) return {};
  return path + " is a file of the logbook " + log.LogFileName() + ": choose another name";
}

ExportResult ExportAdifFile(const LogBookFile& log, const ExportTables& tables,
                            const std::string& path, const DateTime& created,
                            OperationProgress& progress) {
  if (std::string refused = RefusedExportTarget(log, path); !refused.empty())
    return Failed(std::move(refused));
  struct stat found {};
  if (stat(path.c_str(), &found) == 0) {
    // A device or a pipe (/dev/stdout, a FIFO) is written as it is.
    if (!S_ISREG(found.st_mode)) {
      const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return Failed("cannot open " + path + ": " + std::strerror(errno));
      return CloseAfter(fd, ExportAdif(log, tables, fd, created, progress, AdifFormOf(path)));
    }
  }
  std::string dir, name;
  SplitPath(path, dir, name);
  RemoveStaleTemporaries(dir, name);
  std::string temp = dir + "." + name + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Failed("cannot create " + path + ": " + std::strerror(errno));
  // Held while the export runs: the next export to this name removes the
  // file only when nobody holds it (this one was killed).
  flock(fd, LOCK_EX | LOCK_NB);
  fchmod(fd, 0644);
  ExportResult result = ExportAdif(log, tables, fd, created, progress, AdifFormOf(path));
  if (result.ok && fsync(fd) != 0) {
    result.ok = false;
    result.failure = std::string("could not write: ") + std::strerror(errno);
  }
  result = CloseAfter(fd, std::move(result));
  if (result.ok && rename(temp.c_str(), path.c_str()) != 0) {
    result.ok = false;
    result.failure = "cannot put the export in place as " + path + ": " + std::strerror(errno);
  }
  if (!result.ok) unlink(temp.c_str());
  return result;
}

}  // namespace kelvo
