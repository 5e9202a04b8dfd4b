#include "adif/export_adif.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvo {

namespace {

constexpr std::size_t kFlushAt = 1 << 20;

bool WriteAll(int fd, const std::string& bytes, int& error) {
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

}  // namespace

ExportResult ExportAdif(const LogBookFile& log, const ExportTables& tables, int fd,
                        const DateTime& created, OperationProgress& progress) {
  ExportResult result;
  AdifWriter out;
  out.Buffer().reserve(kFlushAt + 4096);
  out.Header("Kelvo logbook " + log.LogFileName(), created);
  ContactWriter writer(tables);
  const std::int32_t total = log.NextRecordNo() - 1;
  progress.Start(total);
  int error = 0;
  QsoScanner scan = log.Scan(1);
  while (scan.Next()) {
    if ((RawRecFlags(scan.Raw()) & kDeletedBit) != 0) {
      ++result.deleted;
      continue;
    }
    writer.Write(out, scan.Record(), scan.Remark());
    ++result.exported;
    if (out.Size() >= kFlushAt) {
      if (!WriteAll(fd, out.Buffer(), error)) break;
      out.Buffer().clear();
      progress.Update(scan.Number());
    }
  }
  if (error == 0 && scan.Number() < total) {
    result.failure =
        "could not read contact " + std::to_string(scan.Number() + 1) + " of " + log.LogFileName();
    return result;
  }
  if (error == 0 && WriteAll(fd, out.Buffer(), error)) {
    progress.Update(total);
    result.ok = true;
  } else {
    result.failure = std::string("could not write: ") + std::strerror(error);
  }
  return result;
}

ExportResult ExportAdifFile(const LogBookFile& log, const ExportTables& tables,
                            const std::string& path, const DateTime& created,
                            OperationProgress& progress) {
  const std::string temp = path + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    ExportResult r;
    r.failure = "cannot create " + path + ": " + std::strerror(errno);
    return r;
  }
  ExportResult result = ExportAdif(log, tables, fd, created, progress);
  if (result.ok && fsync(fd) != 0) {
    result.ok = false;
    result.failure = std::string("could not write: ") + std::strerror(errno);
  }
  if (close(fd) != 0 && result.ok) {
    result.ok = false;
    result.failure = std::string("could not write: ") + std::strerror(errno);
  }
  if (result.ok && rename(temp.c_str(), path.c_str()) != 0) {
    result.ok = false;
    result.failure = "cannot put the export in place as " + path + ": " + std::strerror(errno);
  }
  if (!result.ok) unlink(temp.c_str());
  return result;
}

}  // namespace kelvo
