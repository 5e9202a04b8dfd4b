// Files of the program: names matched without regard to case (as the
// operator's DOS-era files expect), fixed-size record files, and whole-file
// replacement that never leaves a half-written file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bytes.h"

namespace kelvo {

// "dir/NAME.EXT" of an existing entry whose name equals `name` without
// regard to case; dir + name when there is none, so a new file gets the
// name as given. `dir` is empty or ends in "/". An exact match wins, then
// one whose stem (the part before the last ".") is exact and only the
// extension differs in case; one whose stem differs in case counts only
// when no entry of the folder carries the stem exactly as given: then the
// names of that stem are files of their own ("b.klv" and its "b.MEM"
// beside "B.KLV" and its "B.MEM"), and another case's file is not theirs.
std::string ResolvePath(const std::string& dir, const std::string& name);

// Splits a full path at its last "/": the directory part keeps the "/".
void SplitPath(const std::string& path, std::string& dir, std::string& name);

// True when a regular file of that name exists (case-insensitive name).
bool FileExists(const std::string& path);

// `path` resolved without regard to case in its own directory.
std::string ResolveFullPath(const std::string& path);

// True when the two paths name one file: the same existing file (followed
// through links, by file identity), or names equal without regard to case
// in the same directory (so also a file not made yet).
bool NamesSameFile(const std::string& a, const std::string& b);

bool RemoveFile(const std::string& path);
// Renames (replacing `to`) and makes the new name durable before returning.
bool RenameFile(const std::string& from, const std::string& to);
// Makes the directory's entries (created, renamed, removed names) durable.
bool SyncDirectory(const std::string& dir);

// Free bytes of the file system that holds `dir`; 0 when it cannot be told.
std::uint64_t FreeSpace(const std::string& dir);

// Writes the whole file through a temporary file in the same directory that
// replaces the old one only when it is complete and synced. The temporary
// file (TemporaryNameOf) is made afresh (one a crash left behind, or a link
// of its name, is removed first, never written through) and is removed on
// failure; a crash may leave it behind.
std::string TemporaryNameOf(const std::string& path);
bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The same in two steps, for files that change together: Write puts the new
// bytes into the temporary file and syncs them, Commit renames it over the
// file and makes the rename durable. Writing every file of a set before
// committing any leaves the set as it was when one cannot be written. A
// replacement not committed removes its temporary file when it ends.
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& path);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  bool Write(const std::vector<std::uint8_t>& bytes);
  bool Commit();

 private:
  std::string target_;
  std::string temporary_;
  bool written_ = false;
  bool created_ = false;
};

// Reads a whole file; nullopt when it cannot be opened.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path);

// A file of fixed-size records, addressed by record number (record n at byte
// n * size). Reads and writes return false on failure; nothing throws.
class RecordFile {
 public:
  // CreateNew: made here, or refused (a file or a link of that name is
  // there already: errno EEXIST).
  enum class Mode { ReadOnly, ReadWrite, CreateOrOpen, CreateNew };

  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;

  // The name is resolved without regard to case; CreateOrOpen creates a
  // missing file empty and never truncates an existing one.
  bool Open(const std::string& path, std::size_t recordSize, Mode mode);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  std::size_t RecordSize() const { return recordSize_; }

  // Number of whole records in the file.
  std::int64_t RecordCount() const;
  // Reads record n whole; false when it does not exist or the read failed.
  bool Read(std::int64_t n, ByteSpan out) const;
  // Reads `count` consecutive records from n into out (count * size bytes);
  // returns how many whole records were read.
  std::int64_t ReadMany(std::int64_t n, std::int64_t count, ByteSpan out) const;
  bool Write(std::int64_t n, ConstByteSpan rec);
  // Writes record n later, with its neighbours in one large write: the
  // records written this way since the last flush are held while they
  // follow one another (a record elsewhere flushes them first), and
  // reach the file when they fill kWriteBehindBytes, at Flush, Write,
  // Truncate, Sync and Close. Reads and RecordCount see them at once. A
  // false result is a failed flush: then the held records are written one
  // by one, those that fit whole are kept, the file is cut after them and
  // the rest are dropped. Every kStartWritingBytes written so the system
  // is asked to start writing them to the disk, so that a Sync after a
  // long run of them waits for little.
  bool WriteBehind(std::int64_t n, ConstByteSpan rec);
  bool Flush();
  // Forgets the held records unwritten.
  void DropPending() { pending_.clear(); }
  std::size_t PendingBytes() const { return pending_.size(); }
  static constexpr std::size_t kWriteBehindBytes = std::size_t{1} << 18;
  static constexpr std::size_t kStartWritingBytes = std::size_t{1} << 22;
  // Cuts the file to `records` records.
  bool Truncate(std::int64_t records);
  // Data reaches the disk before Sync returns.
  bool Sync();
  // True when the path it was opened by still names this file (no rename
  // or removal replaced it meanwhile).
  bool StillNamed() const;

 private:
  std::int64_t PendingEnd() const {
    return pendingFirst_ + static_cast<std::int64_t>(pending_.size() / recordSize_);
  }
  // Copies the held records among count records from n into out.
  void OverlayPending(std::int64_t n, std::int64_t count, std::uint8_t* out) const;

  int fd_ = -1;
  std::size_t recordSize_ = 0;
  std::string path_;
  std::vector<std::uint8_t> pending_;  // records pendingFirst_ on, held by WriteBehind
  std::int64_t pendingFirst_ = 0;
  std::size_t unstarted_ = 0;  // bytes flushed since the disk was last asked to write
};

// Sequential reader over a RecordFile through a large buffer, for scans of
// the whole logbook: one system call per buffer, not per record.
class RecordScanner {
 public:
  RecordScanner(const RecordFile& file, std::int64_t first, std::size_t bufferRecords = 4096);
  // The next record, or an empty span at the end (or after a failed read).
  ConstByteSpan Next();
  std::int64_t NextIndex() const { return next_; }
  // Reads from record `index` next, the buffer read afresh.
  void Seek(std::int64_t index) {
    next_ = bufferFirst_ = index;
    bufferCount_ = 0;
  }

 private:
  const RecordFile& file_;
  std::vector<std::uint8_t> buffer_;
  std::int64_t bufferFirst_ = 0;
  std::int64_t bufferCount_ = 0;
  std::int64_t next_;
  std::size_t bufferRecords_;
};

}  // namespace kelvo
