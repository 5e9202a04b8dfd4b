#include "adif/export_adif.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "adif/adif_text.h"
#include "adif/adx.h"
#include "adif/kept_transfer.h"
#include "logbook/logbook_names.h"
#include "platform/files.h"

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
                        const DateTime& created, OperationProgress& progress, AdifForm form) {
  ExportResult result;
  AdifWriter out;
  out.Reserve(kFlushAt + 4096);
  if (form == AdifForm::Xml)
    out.XmlHeader("Kelvo logbook " + log.LogFileName(), created);
  else
    out.Header("Kelvo logbook " + log.LogFileName(), created);
  ExportKeeper writer(tables);
  if (!writer.Open(log)) return Failed(writer.Failure());
  const std::int32_t total = log.NextRecordNo() - 1;
  progress.Start(total);
  int error = 0;
  QsoScanner scan = log.Scan(1);
  QsoRecord rec;  // one for the whole scan: its strings keep their room
  while (scan.Next()) {
    if ((RawRecFlags(scan.Raw()) & kDeletedBit) != 0) {
      ++result.deleted;
      continue;
    }
    scan.Record(rec);
    const ContactWriter::Outcome outcome = writer.Write(out, scan.Number(), rec, scan.Remark());
    if (outcome != ContactWriter::Outcome::Written) {
      const bool left = outcome == ContactWriter::Outcome::LeftOut;
      ++(left ? result.leftOut : result.corrected);
      if (result.notes.size() < ExportResult::kMostNotes)
        result.notes.push_back("contact " + std::to_string(scan.Number()) + " (" +
                               WithoutControls(rec.Call) + "): " + writer.Why() +
                               (left ? ": left out" : ""));
      if (left) continue;
    }
    ++result.exported;
    if (out.Size() >= kFlushAt) {
      if (!WriteAll(fd, out.Text(), error)) break;
      StartWritingToDisk(fd);
      out.Clear();
      progress.Update(scan.Number());
    }
  }
  if (error == 0 && scan.Number() < total) {
    result.failure =
        "could not read contact " + std::to_string(scan.Number() + 1) + " of " + log.LogFileName();
    return result;
  }
  out.Footer();
  if (error == 0 && WriteAll(fd, out.Text(), error)) {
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
