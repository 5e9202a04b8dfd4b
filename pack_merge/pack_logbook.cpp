#include "pack_merge/pack_logbook.h"

#include <cctype>
#include <cerrno>

#include "extras/kept_field_store.h"
#include "logbook/header_records.h"
#include "logbook/logbook_names.h"
#include "logbook/operation_marker.h"
#include "logbook/qso_conversion.h"
#include "platform/files.h"
#include "summary/log_statistics.h"
#include "summary/summary_files.h"

namespace kelvo {

namespace {

// True when one of the logbook's own files goes by `name`.
bool LogBookUsesName(const std::string& logFileName, const std::string& name) {
  const std::string upper = UpperCased(name);
  if (UpperCased(logFileName) == upper) return true;
  for (const char* ext : kCompanionExtensions)
    if (UpperCased(CompanionName(logFileName, ext)) == upper) return true;
  return false;
}

bool NameTaken(const std::string& dir, const std::string& logFileName, const std::string& name) {
  return LogBookUsesName(logFileName, name) || FileExists(dir + name);
}

// The new logbook and remark file, written under temporary names that no
// file of the directory carries yet. Two packs in one folder at once (of
// two logbooks) may pick the same names; the files are made exclusively,
// so the second finds them taken and picks the next.
class PackTarget {
 public:
  PackTarget(const std::string& dir, const std::string& logFileName)
      : dir_(dir), logFileName_(logFileName) {
    PickNames();
  }

  // Names after the ones tried.
  void PickNames() {
    for (;; ++n_) {
      logName_ = PackTemporaryName(n_, "KLV");
      memoName_ = PackTemporaryName(n_, "MEM");
      if (!NameTaken(dir_, logFileName_, logName_) && !NameTaken(dir_, logFileName_, memoName_))
        break;
    }
    ++n_;
  }

  enum class Made { Yes, NameTaken, Failed };
  // Empty files with the six header records of the tables; NameTaken when a
  // file of one of the names appeared meanwhile (nothing of it was touched).
  Made Create(const BandTable& bands, const ModeTable& modes) {
    if (!log_.Open(LogPath(), kQsoRecordSize, RecordFile::Mode::CreateNew))
      return errno == EEXIST ? Made::NameTaken : Made::Failed;
    logMade_ = true;
    if (!memo_.Open(MemoPath(), kMemoRecordSize, RecordFile::Mode::CreateNew)) {
      const Made made = errno == EEXIST ? Made::NameTaken : Made::Failed;
      Discard();
      return made;
    }
    memoMade_ = true;
    for (int n = 0; n < kHeaderRecords; ++n)
      if (!log_.Write(n, BuildHeaderRecord(n, bands, modes))) return Made::Failed;
    return Made::Yes;
  }

  // Contact i (from 0) with its remark; the remark takes the next slot.
  bool Add(QsoRecord rec, const std::string& remark) {
    rec.MemoRef = kNoRemark;
    if (!remark.empty()) {
      std::uint8_t slot[kMemoRecordSize] = {};
      PutShortStr(slot, 0, kRemarkWidth, remark);
      rec.MemoRef = static_cast<std::int32_t>(remarks_);
      if (!memo_.Write(remarks_, slot)) return false;
      ++remarks_;
    }
    return log_.Write(kHeaderRecords + contacts_++, EncodeQsoRecord(rec));
  }

  // Both files on the disk and closed.
  bool Finish() {
    bool ok = log_.Sync();
    ok = memo_.Sync() && ok;
    log_.Close();
    memo_.Close();
    return ok && SyncDirectory(dir_);
  }

  // Removes what Create made (nothing else).
  void Discard() {
    log_.Close();
    memo_.Close();
    if (logMade_ && FileExists(LogPath())) RemoveFile(LogPath());
    if (memoMade_ && FileExists(MemoPath())) RemoveFile(MemoPath());
    logMade_ = memoMade_ = false;
  }

  std::string LogPath() const { return dir_ + logName_; }
  std::string MemoPath() const { return dir_ + memoName_; }
  const std::string& LogName() const { return logName_; }
  const std::string& MemoName() const { return memoName_; }

 private:
  std::string dir_;
  std::string logFileName_;
  std::string logName_;
  std::string memoName_;
  int n_ = 0;
  bool logMade_ = false;
  bool memoMade_ = false;
  RecordFile log_;
  RecordFile memo_;
  std::int64_t contacts_ = 0;
  std::int64_t remarks_ = 0;
};

std::string NameOf(const std::string& path) {
  std::string dir, name;
  SplitPath(path, dir, name);
  return name;
}

// The kept fields of the contacts a pack copies, in their new numbers;
// read in step with the copy, since both go in contact order.
class PackedKeptFields {
 public:
  explicit PackedKeptFields(KeptFieldStore& store) : store_(store), cursor_(store.Entries()) {
    more_ = cursor_.Next(next_);
  }
  bool Copied(std::int32_t from, const QsoRecord& old, std::int32_t to, const QsoRecord& rec) {
    while (more_ && next_.number < from) more_ = cursor_.Next(next_);
    if (!more_ || next_.number != from || next_.damaged || !next_.BelongsTo(old)) return true;
    return store_.AddPacked(to, rec, next_);
  }

 private:
  KeptFieldStore& store_;
  KeptFieldStore::Cursor cursor_;
  KeptEntry next_;
  bool more_ = false;
};

// Every live contact of the logbook into the target, in order.
bool CopyLiveContacts(const LogBookFile& log, PackTarget& target, PackedKeptFields& kept,
                      SummaryProgress& progress) {
  const std::int32_t last = log.NextRecordNo() - 1;
  std::int32_t copied = 0;
  progress.SetProgressTotal(last);
  progress.SetProgressValue(1);
  QsoRecord stored;
  std::string remark;
  EntryForm form;
  for (std::int32_t j = 1; j <= last; ++j) {
    progress.SetProgressValue(j);
    if (!log.ReadContact(j, stored, remark) || stored.Deleted()) continue;
    // The contact is written as its form reads back, as every stored
    // contact is.
    RecordToForm(form, stored, remark);
    QsoRecord rec = stored;
    std::string packedRemark;
    FormToRecord(form, rec, packedRemark);
    if (!target.Add(rec, packedRemark) || !kept.Copied(j, stored, ++copied, rec)) return false;
  }
  return true;
}

// The logbook opened again, which takes over the lock held through the
// replacement; a logbook that does not open holds it no longer.
PackResult Reopen(LogBookFile& log, PackTables& tables, PackResult result) {
  tables.reopen();
  if (!log.LogIsOpen()) log.CloseLogBook();
  return result;
}

std::string NotPackedText(const std::string& name) {
  return name + "~~Unable to Pack LogBook:~The Disk is Full or the File is Read Only.~";
}

}  // namespace

std::string PackCaption(const std::string& logFileName) {
  return "  Packing " + logFileName + " - Please Wait...";
}

bool EnoughSpaceToPack(std::int32_t nextRecordNo, std::uint64_t freeBytes) {
  if (nextRecordNo < 1) return false;
  return freeBytes > static_cast<std::uint64_t>(nextRecordNo) * kPackBytesPerRecord;
}

PackResult PackLogBook(LogBookFile& log, PackTables tables, Notifier& notifier,
                       SummaryProgress& progress) {
  if (!log.LogIsOpen()) return PackResult::Failed;
  const std::string name = log.LogFileName();
  if (!EnoughSpaceToPack(log.NextRecordNo(), FreeSpace(log.LogDirectory()))) {
    notifier.Notify("ERROR", name + "~Not Enough Space To Pack~", hcPackSpace);
    return PackResult::NotEnoughSpace;
  }

  // The marker names the temporary files before they exist, so that an
  // interruption at any point is cleaned up or finished at the next open.
  PackTarget target(log.LogDirectory(), name);
  const std::string logPath = ResolveFullPath(log.LogPath());
  const std::string memoPath = ResolveFullPath(log.CompanionPath("MEM"));
  OperationMarker marker;
  marker.operation = kOperationPack;
  marker.contactsBefore = log.NextRecordNo() - 1;
  marker.remarksBefore = log.MemoRecordCount();
  // The kept fields of the packed logbook wait beside the present ones
  // until it is open (KeptFieldStore::SettlePack).
  KeptFieldStore kept;
  const bool keptReady =
      !log.ReadOnly() && kept.Open(log, KeptFieldStore::Access::Write) && kept.BeginPack();
  PackTarget::Made made = PackTarget::Made::Failed;
  for (int tries = 0; keptReady && tries < 100; ++tries) {
    marker.replacements = {{target.MemoName(), NameOf(memoPath)},
                           {target.LogName(), NameOf(logPath)}};
    if (!WriteOperationMarker(log.LogPath(), marker)) break;
    made = target.Create(tables.bands, tables.modes);
    if (made != PackTarget::Made::NameTaken) break;
    target.PickNames();
  }
  // The new logbook is locked from its creation: it carries the logbook's
  // lock on once it is renamed over the old file.
  bool written = made == PackTarget::Made::Yes && log.LockReplacement(target.LogPath());
  if (written) {
    PackedKeptFields packed(kept);
    written = CopyLiveContacts(log, target, packed, progress);
  }
  written = target.Finish() && written && kept.EndPack();
  if (!written) {
    kept.AbandonPack();
    target.Discard();
    (void)RemoveOperationMarker(log.LogPath());
    notifier.Notify("ERROR", NotPackedText(name), hcPackSpace);
    return PackResult::Failed;
  }

  // Both new files are whole on the disk: from here the new logbook
  // replaces the old one. The lock stays held until the packed logbook is
  // open again, so no other program sees the replacement halfway.
  const SummarySaveResult saved = CloseStatistics(log, tables.summary);
  log.CloseLogBookKeepingLock();
  if (!saved.saved) notifier.Notify("ERROR", SummaryNotSavedText(saved), hcPackSpace);
  marker.replacing = true;
  if (!WriteOperationMarker(logPath, marker) || !RenameFile(target.MemoPath(), memoPath)) {
    // Nothing was replaced yet.
    kept.AbandonPack();
    target.Discard();
    (void)RemoveOperationMarker(logPath);
    notifier.Notify("ERROR", NotPackedText(name), hcPackSpace);
    return Reopen(log, tables, PackResult::Failed);
  }
  if (!RenameFile(target.LogPath(), logPath)) {
    // The marker stays: opening the logbook finishes the replacement, or
    // refuses while it cannot.
    notifier.Notify("ERROR", name + "~~Unable to Pack LogBook~", hcPackSpace);
    return Reopen(log, tables, PackResult::Failed);
  }
  // A marker left here names files that are gone: the next open only
  // removes it.
  (void)RemoveOperationMarker(logPath);
  const PackResult result = Reopen(log, tables, PackResult::Packed);
  // A failure here is settled when the store is opened next.
  if (log.LogIsOpen()) (void)kept.SettlePack(log);
  return result;
}

}  // namespace kelvo
