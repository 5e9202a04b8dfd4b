/*
 * Finds files by name without regard to case, replaces whole files through a temporary one, and
 * reads and writes fixed-size records by number. A path is split by SplitPath and matched against
 * its folder by ResolvePath before it is opened, and FileStep is called ahead of the changes made
 * to disk. FileReplacement must see a successful Write before Commit renames the new file into
 * place; its destructor clears up otherwise. RecordFile keeps neighbouring records from
 * WriteBehind in pending_ and lays them over what its reads fetch, so RecordScanner, which reads
 * through ReadMany, sees them too.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/file_steps.h"

namespace kelvo {

namespace {

// One call is one file step, however many pwrite calls it takes. A short write goes on from where
// it stopped; after false, part of the data may already be in the file, which Flush has to allow
// for.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, off_t at) {
  FileStep();
  while (size > 0) {
    ssize_t n = pwrite(fd, data, size, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    at += n;
  }
  return true;
}

// The end of the file and a read error both end in a short count, so callers compare the result
// with the size they asked for.
std::size_t ReadAll(int fd, std::uint8_t* data, std::size_t size, off_t at) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = pread(fd, data + done, size - done, at + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool SyncFile(int fd) {
  FileStep();
  return fsync(fd) == 0;
}

// Makes the entries of a directory (new names, renames, removals) durable.
bool SyncDirectoryEntries(const std::string& dir) {
  int dfd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return false;
  bool ok = SyncFile(dfd);
  close(dfd);
  return ok;
}

std::string DirectoryOf(const std::string& path) {
  std::string dir, name;
  SplitPath(path, dir, name);
  return dir;
}

}  // namespace

// "logs/b.klv" gives "logs/" and "b.klv", "b.klv" gives an empty directory, and "logs/" an empty
// name. Joining dir and name gives the path back, which ResolvePath relies on.
void SplitPath(const std::string& path, std::string& dir, std::string& name) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    dir.clear();
    name = path;
  } else {
    dir = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
  }
}

namespace {

// The part of a name before its last ".", the whole name without one.
std::string_view StemOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string ResolvePath(const std::string& dir, const std::string& name) {
  std::string exact = dir + name;
  struct stat st;
  if (stat(exact.c_str(), &st) == 0) return exact;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return exact;
  const std::string_view stem = StemOf(name);
  std::string anyCase, sameStem;
  bool stemTaken = false;  // an entry carries the stem in the case given
  // The scan runs to the end even after a match, because a later entry can still set stemTaken and
  // so rule out anyCase. Among equal candidates the first one readdir delivers is kept.
  while (dirent* e = readdir(d)) {
    const std::string_view entry = e->d_name;
    const bool entrySameStem = StemOf(entry) == stem;
    stemTaken = stemTaken || entrySameStem;
    if (strcasecmp(e->d_name, name.c_str()) != 0) continue;
    if (entrySameStem && sameStem.empty()) sameStem = entry;
    if (anyCase.empty()) anyCase = entry;
  }
  closedir(d);
  if (!sameStem.empty()) return dir + sameStem;
  // Names of that stem in that case are a family of their own ("b.klv"
  // with "b.MEM" beside "B.KLV" with "B.MEM"): another case's file is not
  // theirs.
  if (stemTaken || anyCase.empty()) return exact;
  return dir + anyCase;
}

std::string ResolveFullPath(const std::string& path) {
  std::string dir, name;
  SplitPath(path, dir, name);
  return ResolvePath(dir, name);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(ResolveFullPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// Both numbers are compared because an inode number is unique only within its file system. A path
// that cannot be looked up matches nothing.
bool SameIdentity(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

bool NamesSameFile(const std::string& a, const std::string& b) {
  if (SameIdentity(a, b)) return true;
  std::string dirA, nameA, dirB, nameB;
  SplitPath(a, dirA, nameA);
  SplitPath(b, dirB, nameB);
  // Without the test for an empty name, two empty paths would both fall back to "." and count as
  // one file.
  return !nameA.empty() && strcasecmp(nameA.c_str(), nameB.c_str()) == 0 &&
         SameIdentity(dirA.empty() ? "." : dirA, dirB.empty() ? "." : dirB);
}

// The folder is not synced here; a caller that needs the removal to survive a crash calls
// SyncDirectory afterwards.
bool RemoveFile(const std::string& path) {
  FileStep();
  return unlink(ResolveFullPath(path).c_str()) == 0;
}

// Only the old name is resolved. The new one is used as given, so "B.KLV" can be renamed to
// "b.klv"; resolved, it could lead back to "B.KLV" and nothing would change.
bool RenameFile(const std::string& from, const std::string& to) {
  FileStep();
  if (rename(ResolveFullPath(from).c_str(), to.c_str()) != 0) return false;
  SyncDirectoryEntries(DirectoryOf(to));
  return true;
}

bool SyncDirectory(const std::string& dir) { return SyncDirectoryEntries(dir); }

// Counts the blocks open to ordinary users, in units of f_frsize. A full file system gives 0 as
// well, the same as a failed query.
std::uint64_t FreeSpace(const std::string& dir) {
  struct statvfs st;
  if (statvfs(dir.empty() ? "." : dir.c_str(), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

std::string TemporaryNameOf(const std::string& path) { return ResolveFullPath(path) + ".tmp"; }

// The name is resolved once, so Write and Commit agree on it even if the folder changes in
// between. target_ must stay declared before temporary_, which is built from it. Sharing a folder
// keeps the rename within one directory.
FileReplacement::FileReplacement(const std::string& path)
    : target_(ResolveFullPath(path)), temporary_(target_ + ".tmp") {}

FileReplacement::~FileReplacement() {
  if (!created_) return;
  FileStep();
  unlink(temporary_.c_str());
}

bool FileReplacement::Write(const std::vector<std::uint8_t>& bytes) {
  FileStep();
  // Made afresh, never through a link of that name left beside the file
  // (writing through it would change a file elsewhere).
  int fd = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  // O_EXCL refuses a leftover or a link, so it is removed first; unlink takes the link itself, not
  // the file it points to. This is tried once: if the second open fails too, Write returns false.
  if (fd < 0 && errno == EEXIST && unlink(temporary_.c_str()) == 0)
    fd = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // Set before the first byte is written, so that the destructor also removes a half-written file.
  created_ = true;
  bool ok = WriteAll(fd, bytes.data(), bytes.size(), 0) && SyncFile(fd);
  // The descriptor is closed even after a failed write, and an error reported by close also keeps
  // Commit from going ahead.
  written_ = (close(fd) == 0) && ok;
  return written_;
}

bool FileReplacement::Commit() {
  if (!written_) return false;
  FileStep();
  if (rename(temporary_.c_str(), target_.c_str()) != 0) return false;
  // The temporary name is gone now, so the destructor must not unlink it. After a failed rename
  // the flag stays set and the file is removed.
  created_ = false;
  // Make the rename itself durable.
  SyncDirectoryEntries(DirectoryOf(target_));
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  FileReplacement replacement(path);
  return replacement.Write(bytes) && replacement.Commit();
}

// An empty file gives an empty vector, not nullopt.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
  int fd = open(ResolveFullPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  std::uint8_t buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  close(fd);
  return out;
}

RecordFile::~RecordFile() { Close(); }

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(other.fd_),
      recordSize_(other.recordSize_),
      path_(std::move(other.path_)),
      pending_(std::move(other.pending_)),
      pendingFirst_(other.pendingFirst_) {
  // The descriptor and the held records now belong to this object; otherwise the destructor of
  // other would flush and close them a second time.
  other.fd_ = -1;
  other.pending_.clear();
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    // Writes this object's own held records to its old file before the members are replaced.
    Close();
    fd_ = other.fd_;
    recordSize_ = other.recordSize_;
    path_ = std::move(other.path_);
    pending_ = std::move(other.pending_);
    pendingFirst_ = other.pendingFirst_;
    other.fd_ = -1;
    other.pending_.clear();
  }
  return *this;
}

bool RecordFile::Open(const std::string& path, std::size_t recordSize, Mode mode) {
  // Held records must reach the old file before path_ and recordSize_ change.
  Close();
  path_ = ResolveFullPath(path);
  recordSize_ = recordSize;
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::ReadOnly:
      flags |= O_RDONLY;
      break;
    case Mode::ReadWrite:
      flags |= O_RDWR;
      break;
    case Mode::CreateOrOpen:
      flags |= O_RDWR | O_CREAT;
      break;
    case Mode::CreateNew:
      // As the name was resolved first, an existing "B.KLV" can make "b.klv" be refused too.
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
  }
  if (mode == Mode::CreateOrOpen || mode == Mode::CreateNew) FileStep();
  fd_ = open(path_.c_str(), flags, 0644);
  return fd_ >= 0;
}

// A failed flush goes unreported here and in the destructor; call Flush or Sync first to learn of
// it.
void RecordFile::Close() {
  if (fd_ >= 0) {
    Flush();
    close(fd_);
  }
  fd_ = -1;
}

std::int64_t RecordFile::RecordCount() const {
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0 || recordSize_ == 0) return 0;
  const std::int64_t onFile =
      static_cast<std::int64_t>(st.st_size) / static_cast<std::int64_t>(recordSize_);
  // With 10 records on file, held records 8 to 11 give 12, while held records 3 and 4 leave it at
  // 10. A partial record at the end is not counted.
  return pending_.empty() ? onFile : std::max(onFile, PendingEnd());
}

// Copies the overlap of the two ranges. For n = 5, count = 10 and held records 12 to 19, from is
// 12 and to is 15: three records go to place 7 of out.
void RecordFile::OverlayPending(std::int64_t n, std::int64_t count, std::uint8_t* out) const {
  const std::int64_t from = std::max(n, pendingFirst_);
  const std::int64_t to = std::min(n + count, PendingEnd());
  if (pending_.empty() || from >= to) return;
  std::memcpy(out + static_cast<std::size_t>(from - n) * recordSize_,
              pending_.data() + static_cast<std::size_t>(from - pendingFirst_) * recordSize_,
              static_cast<std::size_t>(to - from) * recordSize_);
}

bool RecordFile::Read(std::int64_t n, ByteSpan out) const {
  if (fd_ < 0 || n < 0 || out.size() < recordSize_) return false;
  if (!pending_.empty() && n >= pendingFirst_ && n < PendingEnd()) {
    OverlayPending(n, 1, out.data());
    return true;
  }
  return ReadAll(fd_, out.data(), recordSize_, static_cast<off_t>(n * recordSize_)) == recordSize_;
}

std::int64_t RecordFile::ReadMany(std::int64_t n, std::int64_t count, ByteSpan out) const {
  if (fd_ < 0 || n < 0 || count <= 0) return 0;
  std::size_t want = static_cast<std::size_t>(count) * recordSize_;
  if (out.size() < want) return 0;
  std::size_t got = ReadAll(fd_, out.data(), want, static_cast<off_t>(n * recordSize_));
  std::int64_t records = static_cast<std::int64_t>(got / recordSize_);
  if (!pending_.empty() && n + count > pendingFirst_ && n < PendingEnd()) {
    // The held records follow the file's (or replace its last ones).
    OverlayPending(n, count, out.data());
    // Held records count only when they join on to what the file gave, so a gap is never reported
    // as read. From n = 0 with 5 records on file, held records 5 to 7 raise the result to 8; held
    // from 7 on, it stays 5.
    if (n + records >= pendingFirst_)
      records = std::max(records, std::min(count, PendingEnd() - n));
  }
  return records;
}

bool RecordFile::Write(std::int64_t n, ConstByteSpan rec) {
  if (fd_ < 0 || n < 0 || rec.size() < recordSize_) return false;
  // An older held copy of record n, flushed later, would otherwise overwrite this newer one.
  if (!Flush()) return false;
  return WriteAll(fd_, rec.data(), recordSize_, static_cast<off_t>(n * recordSize_));
}

bool RecordFile::WriteBehind(std::int64_t n, ConstByteSpan rec) {
  if (fd_ < 0 || n < 0 || rec.size() < recordSize_) return false;
  // With records 10 to 14 held, 15 is appended and 12 replaced in place, but 9 or 16 flushes
  // first. If that flush fails, the new record is not taken.
  if (!pending_.empty() && (n < pendingFirst_ || n > PendingEnd()) && !Flush()) return false;
  if (pending_.empty()) {
    // Room for one record past the limit, since the flush comes only after the append that reaches
    // it.
    pending_.reserve(kWriteBehindBytes + recordSize_);
    pendingFirst_ = n;
  }
  if (n == PendingEnd()) {
    pending_.insert(pending_.end(), rec.begin(),
                    rec.begin() + static_cast<std::ptrdiff_t>(recordSize_));
  } else {
    std::memcpy(pending_.data() + static_cast<std::size_t>(n - pendingFirst_) * recordSize_,
                rec.data(), recordSize_);
  }
  return pending_.size() < kWriteBehindBytes || Flush();
}

// pending_ is empty afterwards whether or not the write worked, so a failed flush cannot be
// repeated.
bool RecordFile::Flush() {
  if (pending_.empty()) return true;
  const auto at = [&](std::int64_t n) {
    return static_cast<off_t>(n * static_cast<std::int64_t>(recordSize_));
  };
  bool ok = fd_ >= 0 && WriteAll(fd_, pending_.data(), pending_.size(), at(pendingFirst_));
  if (!ok && fd_ >= 0) {
    // As written one at a time: what fits whole stays.
    const std::int64_t end = PendingEnd();
    std::int64_t n = pendingFirst_;
    while (n < end &&
           WriteAll(fd_,
                    pending_.data() + static_cast<std::size_t>(n - pendingFirst_) * recordSize_,
                    recordSize_, at(n)))
      ++n;
    struct stat st;
    // The write that failed may have left part of record n. If records 10 to 12 fitted and 13 did
    // not, the file is cut to 13 records; ok stays false even when the cut succeeds.
    if (fstat(fd_, &st) == 0 && st.st_size > at(n)) {
      FileStep();
      ok = ftruncate(fd_, at(n)) == 0 && ok;
    }
  }
  // Bytes are added only after a successful write; 16 full buffers of 256 KiB reach the 4 MiB
  // limit. Offset and length 0 cover the whole file.
  if (ok && (unstarted_ += pending_.size()) >= kStartWritingBytes) {
    // Only a hint: the data reaches the disk at Sync all the same.
    sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    unstarted_ = 0;
  }
  pending_.clear();
  return ok;
}

bool RecordFile::Truncate(std::int64_t records) {
  if (fd_ < 0) return false;
  // Held records beyond the cut are dropped, the rest written first.
  if (!pending_.empty())
    pending_.resize(static_cast<std::size_t>(std::max<std::int64_t>(
                        0, std::min(records, PendingEnd()) - pendingFirst_)) *
                    recordSize_);
  // Flushed before the cut, so that no held record can lengthen the file again. The cut is made
  // even if the flush failed, but the result is then false.
  const bool flushed = Flush();
  FileStep();
  return ftruncate(fd_, static_cast<off_t>(records * recordSize_)) == 0 && flushed;
}

bool RecordFile::StillNamed() const {
  struct stat open {
  }, named{};
  return fd_ >= 0 && fstat(fd_, &open) == 0 && stat(path_.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool RecordFile::Sync() {
  if (fd_ < 0) return false;
  // fdatasync reaches only what was already written to the descriptor, so held records go first.
  // The name of a new file is a matter for SyncDirectory.
  if (!Flush()) return false;
  FileStep();
  return fdatasync(fd_) == 0;
}

// Keeps a reference, so the file must outlive the scanner. bufferCount_ starts at 0, which makes
// the first Next fill the buffer.
RecordScanner::RecordScanner(const RecordFile& file, std::int64_t first, std::size_t bufferRecords)
    : file_(file), next_(first), bufferRecords_(bufferRecords) {
  buffer_.resize(bufferRecords_ * file.RecordSize());
  bufferFirst_ = first;
}

// The span points into buffer_ and holds only until a later call refills it, so copy what must
// last.
ConstByteSpan RecordScanner::Next() {
  std::size_t size = file_.RecordSize();
  if (next_ >= bufferFirst_ + bufferCount_) {
    bufferFirst_ = next_;
    bufferCount_ = file_.ReadMany(next_, static_cast<std::int64_t>(bufferRecords_), buffer_);
    // next_ has not moved, so a later call tries the same record again and finds it if it was
    // added meanwhile.
    if (bufferCount_ == 0) return {};
  }
  std::size_t at = static_cast<std::size_t>(next_ - bufferFirst_) * size;
  ++next_;
  return ConstByteSpan(buffer_.data() + at, size);
}

}  // namespace kelvo
