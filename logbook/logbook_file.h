// The open logbook: the logbook file (six header records, then one
// 125-byte record per contact), its remark file (81-byte records, one
// remark each), the count of contacts, the shared record and remark buffers
// and the index of recent calls. The caller owns one LogBookFile and opens
// and closes the logbook through it; the statistics files beside the
// logbook are loaded and saved by the caller around OpenLogBook and
// CloseLogBook.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "logbook/entry_form.h"
#include "logbook/operation_marker.h"
#include "logbook/qso_conversion.h"
#include "logbook/qso_record.h"
#include "logbook/qso_scanner.h"
#include "logbook/recent_call_index.h"
#include "platform/files.h"
#include "platform/lock_file.h"
#include "platform/notifier.h"
#include "setup/band_mode_tables.h"

namespace kelvo {

constexpr std::size_t kMemoRecordSize = 81;  // ShortStr[80]
constexpr std::size_t kRemarkWidth = 80;

// The remark record that stands for a remark the remark file lost: an empty
// remark (length 0), its room carrying a text no remark record of a stored
// remark has, so that it can be told apart.
bool IsLostRemarkRecord(ConstByteSpan rec);

// When a stored contact reaches the disk: at once, or at the caller's
// SyncLogBook after a batch (merge). Batched is Deferred with appends held
// back and written many at a time (an import): see SyncLogBook.
enum class SyncMode { Now, Deferred, Batched };

// Why the last OpenLogBook failed.
enum class OpenFailure {
  None,
  Locked,      // another program holds the logbook open for writing
  Missing,     // (reading only) there is no such logbook
  CannotOpen,  // it could be neither opened nor created
  TooLarge,    // the file holds more than kMaxContacts contacts
  Unfinished,  // an interrupted pack could not be finished
  Busy,        // (reading only) another program is packing it right now
  Link,        // a companion file is a link out of the folder or to nothing,
               // or the logbook a link to nothing (RefusedLink names it)
};

// The notice for a failed open of the logbook at `path` (other than
// Locked), titled "ERROR"; `link` is RefusedLink for OpenFailure::Link.
std::string OpenFailureText(const std::string& path, OpenFailure failure,
                            const std::string& link = {});
// The same in lower case for a console, after the logbook's path and ": ".
std::string OpenFailureReason(OpenFailure failure, const std::string& link = {});

// What MissingRemarks tells: for a console, and for the program's notice
// (titled "Warning", lines ending in "~") about the logbook `logFileName`.
std::string MissingRemarksText(std::int64_t missing);
std::string MissingRemarksNotice(const std::string& logFileName, std::int64_t missing);

class LogBookFile {
 public:
  LogBookFile() { ClearQsoRecord(); }
  LogBookFile(const LogBookFile&) = delete;
  LogBookFile& operator=(const LogBookFile&) = delete;

  // The logbook's path in two parts: the directory (empty or ending in
  // "/") and the file name. Every file of the logbook lives in the
  // directory. Set before OpenLogBook.
  void SetLogPath(const std::string& directory, const std::string& fileName);
  const std::string& LogDirectory() const { return directory_; }
  const std::string& LogFileName() const { return fileName_; }
  std::string LogPath() const { return directory_ + fileName_; }
  // Directory + the companion name with extension `ext` ("MEM", "CSU", "ZSU").
  std::string CompanionPath(std::string_view ext) const;

  // The selection step after the file dialog: a chosen path (nullptr when
  // the dialog was cancelled) replaces the logbook's path, then the path is
  // checked with CheckLogBookName.
  bool AcceptChosenPath(const std::string* chosenPath, Notifier& notifier);

  // Opens the logbook, creating it (header from the default tables) when
  // it is missing. A logbook that is a symbolic link is opened where the
  // link leads: its directory and name become the target's, so its
  // companions are the target's and pack replaces the target's files in
  // their folder (a link to nothing is refused, never followed to make a
  // file). A companion file (kCompanionExtensions) that is a link out
  // of the logbook's folder, or to nothing, is refused (OpenFailure::Link):
  // nothing is written through it; an existing logbook's header replaces `bands` and
  // `modes`. Rebuilds the selector lists and the recent-call index. A file
  // that cannot be written is opened for reading only (StoreQso then
  // fails). A logbook opened for writing is locked until CloseLogBook: a
  // second writer, in this process or another, is refused (OpenFailure::
  // Locked) and never writes beside it, whatever name it came by (the lock
  // is on the logbook file itself: a symbolic link, a hard link or another
  // spelling of the name reach the same lock). The lock is taken before
  // anything is looked at; a missing logbook is created empty to take it.
  // Through a pack's renames it is carried on (CloseLogBookKeepingLock,
  // LockReplacement). False when the
  // logbook can be neither opened nor created, or holds more than
  // kMaxContacts contacts; LastOpenFailure tells why.
  //
  // Before anything is read, an operation marker left beside the logbook is
  // acted on (under the lock): a pack that had its new files complete is
  // finished (the renames it had not made are made), one that had not is
  // undone (its temporary files are removed); either way the marker goes.
  // Any other marker (an interrupted merge or import) stays until
  // ForgetInterruptedOperation. Interrupted() then tells what was found,
  // for the operator.
  bool OpenLogBook(BandTable& bands, ModeTable& modes, NameLists& lists);
  // Opens an existing logbook for reading only: nothing is created, repaired
  // or locked, so it works beside a program that has the logbook open. A
  // pack found halfway through replacing the logbook is refused
  // (Unfinished) rather than read with a remark file not its own.
  bool OpenLogBookForReading(BandTable& bands, ModeTable& modes, NameLists& lists);
  // Closes the files and releases the lock.
  void CloseLogBook();
  // Closes the files but keeps the lock, for an operation that replaces the
  // logbook's files and then opens it again (pack): no other program can
  // open the logbook, or act on the operation's marker, in between. The
  // next OpenLogBook of this logbook carries the lock on; CloseLogBook (or
  // a failed open) releases it.
  void CloseLogBookKeepingLock();
  // Locks the file at `path` that is about to be renamed over the logbook
  // (pack's new logbook), before the rename: the next OpenLogBook finds it
  // under the logbook's name and keeps this lock, so the logbook is never
  // unlocked between the rename and the open. The lock on the replaced
  // file is kept too until CloseLogBook (or the next pack), for programs
  // that reach it by another name (a hard link made before the pack). False
  // when the file cannot be locked.
  [[nodiscard]] bool LockReplacement(const std::string& path);
  // True when another program (or another LogBookFile) holds the logbook
  // at `logPath` open for writing now.
  static bool OpenForWritingElsewhere(const std::string& logPath);
  OpenFailure LastOpenFailure() const { return failure_; }
  // The file name of the link an open refused (OpenFailure::Link).
  const std::string& RefusedLink() const { return refusedLink_; }
  const std::optional<InterruptedOperation>& Interrupted() const { return interrupted_; }
  // Removes the marker of an interrupted operation once the operator was
  // told; false when it could not be removed.
  [[nodiscard]] bool ForgetInterruptedOperation();
  bool LogIsOpen() const { return open_; }
  bool ReadOnly() const { return readOnly_; }

  // Number of contacts + 1: the number the next appended contact gets.
  std::int32_t NextRecordNo() const { return nextRecordNo_; }
  std::int64_t MemoRecordCount() const { return memo_.RecordCount(); }
  // Remark slots that contacts refer to but the remark file, found shorter
  // at open (copied in part, cut short), does not hold; 0 when none. New
  // remarks go after the highest slot any contact refers to, so no old
  // contact ever shows a new remark, and the slots between are filled with
  // the lost-remark record (IsLostRemarkRecord), which reads as no remark
  // and which the check of a logbook tells. A reference more than
  // kFarRemarkSlots beyond the file's end is damage of its contact, not a
  // short file: it is neither counted nor kept free.
  // Found on the first call after an open (or the first appended remark):
  // one pass over the contacts' remark references.
  std::int64_t MissingRemarks() const;
  static constexpr std::int64_t kFarRemarkSlots = 1 << 16;
  // For a pass that reads every contact anyway (the count of the
  // statistics), so that the remark slots need no pass of their own: the
  // remark references below RemarkReferenceLimit() are the ones that tell
  // the slots, and TakeHighestRemark gives the highest of them (-1 for
  // none) met by a pass over contacts 1 .. NextRecordNo - 1 that read
  // them all, or stopped only where a read failed. `limit` is the one the
  // pass used; a pass made under another limit, or once the slots are
  // known, changes nothing.
  std::int64_t RemarkReferenceLimit() const;
  void TakeHighestRemark(std::int64_t highest, std::int64_t limit) const;

  // Reads contact n into the record buffer and its remark into the remark
  // buffer, and converts both into the form. A contact that cannot be read
  // (the file was shortened behind the program, a read failed) leaves the
  // buffers and the form as they were and gives false: the caller tells the
  // operator (ReadFailureText) and must not store the form as contact n.
  [[nodiscard]] bool ReadQso(EntryForm& form, std::int32_t n,
                             const QslManagerLookup& qslManager = {});
  // Contact n's 125 bytes into `out`; no remark, no conversion, buffers
  // untouched.
  bool ReadRawQso(ByteSpan out, std::int32_t n) const;
  // Contact n and its remark without touching the shared buffers (for a
  // view that shows another contact beside the one being edited).
  bool ReadContact(std::int32_t n, QsoRecord& rec, std::string& remark) const;
  // Remark file record `memoRef`; empty for a negative reference or one
  // beyond the file.
  std::string ReadRemark(std::int32_t memoRef) const;
  // True when remark file record `memoRef` is a lost remark's filler.
  bool RemarkLost(std::int32_t memoRef) const;

  // Stores the form as contact n (1 <= n < NextRecordNo to replace,
  // n = NextRecordNo to append), remark included. An existing contact keeps
  // its remark slot (taken from the stored contact, whatever the buffer
  // holds): a changed remark overwrites it, an emptied one abandons it
  // (MemoRef -1), a new remark takes a new slot at the end of the remark
  // file. The remark is written first, then the contact; with SyncMode::Now
  // both are on disk before this returns. On success NextRecordNo follows
  // the file and the buffers are cleared. On failure (disk full, read-only
  // file, n out of range) the contact is not stored, NextRecordNo and the
  // buffers are unchanged, and false tells the caller to show the notice
  // of StoreFailureText(LogPath()). A contact that cannot be read back
  // from the file before it is replaced is refused the same way, and so is
  // an append (with SyncMode::Now) to a file shorter than the contacts
  // before n: nothing is ever stored over a record that was not read, nor
  // one by one beyond a gap.
  [[nodiscard]] bool StoreQso(const EntryForm& form, std::int32_t n, SyncMode sync = SyncMode::Now);
  // The same for a contact made from its form and encoded already
  // (FormToRecord and EncodeQsoRecord, on any thread): `bytes` and `remark`
  // as they give them; the remark slot in `bytes` is set here.
  [[nodiscard]] bool StoreEncodedQso(QsoBytes& bytes, const std::string& remark, std::int32_t n,
                                     SyncMode sync = SyncMode::Now);
  // Forces stored contacts and remarks to the disk (after a batch of
  // SyncMode::Deferred or Batched stores). Batched appends are held back
  // and written in large writes (reads see them at once); when one of
  // those writes fails, the contacts that fit whole are kept, the store or
  // sync that met it fails, NextRecordNo follows what reached the file,
  // and SyncLogBook fails until the logbook is opened again (what was
  // counted of the lost contacts must be counted afresh).
  bool SyncLogBook();

  // The two conversions on the shared buffers. FormToRecord leaves MemoRef
  // as the buffer has it.
  void FormToRecord(const EntryForm& form);
  void RecordToForm(EntryForm& form, const QslManagerLookup& qslManager = {}) const;
  // Every string of the record buffer blanks to its width, numbers 0,
  // MemoRef unassigned (-2); the remark buffer 80 blanks.
  void ClearQsoRecord();

  // The shared buffers: every ReadQso overwrites them.
  QsoRecord& RecordBuffer() { return record_; }
  const QsoRecord& RecordBuffer() const { return record_; }
  const std::string& RemarkBuffer() const { return remark_; }
  // The shared form of the record edit dialog, searches and prints.
  EntryForm& Form() { return form_; }

  // Indexes the last 2001 contacts (all when there are fewer).
  void BuildRecentCallIndex();
  const RecentCallIndex& RecentCalls() const { return recentCalls_; }

  // Buffered reading of contacts first .. NextRecordNo - 1.
  QsoScanner Scan(std::int32_t first = 1) const { return QsoScanner(*this, first); }

  // The open files, for the scanner and for whole-file operations.
  const RecordFile& LogFile() const { return log_; }
  const RecordFile& MemoFile() const { return memo_; }

 private:
  bool FollowLogBookLink();
  bool CompanionsStayInFolder();
  bool TakeLock();
  void ReleaseLocks();
  bool SettleInterruptedOperation();
  bool OpenExisting(const std::string& path, BandTable& bands, ModeTable& modes, bool forWriting);
  bool Finish(NameLists& lists, BandTable& bands, ModeTable& modes);
  bool CreateNew(const std::string& path, BandTable& bands, ModeTable& modes);
  void OpenMemoFile();
  void FollowFileLength();
  void FindRemarkSlots() const;
  bool WriteRemark(std::int64_t slot, const std::string& remark);
  bool SyncFiles(bool remarkWritten);
  bool FlushHeldBack();
  bool HeldBackLost();

  std::string directory_;
  std::string fileName_;
  bool open_ = false;
  bool readOnly_ = false;
  OpenFailure failure_ = OpenFailure::None;
  std::string refusedLink_;
  std::optional<InterruptedOperation> interrupted_;
  LockFile lock_;      // on the logbook file open now
  LockFile incoming_;  // on the file a pack renames over the logbook
  // On the file the logbook's name left at the last pack, until it closes
  // (one: a session of many packs keeps one descriptor, not one a pack).
  LockFile retired_;
  RecordFile log_;
  RecordFile memo_;
  std::int32_t nextRecordNo_ = 1;
  bool heldBackLost_ = false;  // a held-back write failed since the open
  // Whole records of the remark file while it is open for writing: only
  // StoreQso changes its length, and the lock keeps every other writer
  // away.
  std::int64_t memoRecords_ = 0;
  // The first remark slot no contact refers to (at least memoRecords_).
  mutable bool remarkSlotsFound_ = false;
  mutable std::int64_t firstFreeRemark_ = 0;
  mutable std::int64_t missingRemarks_ = 0;
  QsoRecord record_;
  std::string remark_;
  // StoreQso's copy of the record being stored, kept so its strings keep
  // their room from one store to the next.
  QsoRecord storing_;
  std::string storingRemark_;
  // StoreQso and StoreEncodedQso once the contact is encoded.
  [[nodiscard]] bool StoreStoring(QsoBytes& bytes, const std::string& remark, std::int32_t n,
                                  SyncMode sync);
  EntryForm form_;
  RecentCallIndex recentCalls_;
};

}  // namespace kelvo
