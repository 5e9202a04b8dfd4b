#include "pack_merge/pack_logbook.h"

#include <cctype>

#include "logbook/header_records.h"
#include "logbook/logbook_names.h"
#include "logbook/qso_conversion.h"
#include "platform/files.h"
#include "summary/summary_files.h"
#include "summary/summary_update.h"

namespace kelvo {

namespace {

// True when one of the logbook's own files goes by `tempName`.
bool LogBookUsesName(const std::string& logFileName, const std::string& tempName) {
  const std::string temp = UpperCased(tempName);
  if (UpperCased(logFileName) == temp) return true;
  for (const char* ext : {"MEM", "CSU", "ZSU"})
    if (UpperCased(CompanionName(logFileName, ext)) == temp) return true;
  return false;
}

// The new logbook and remark file, written under temporary names.
class PackTarget {
 public:
  PackTarget(const std::string& dir, const std::string& logFileName) {
    const bool spare =
        LogBookUsesName(logFileName, kPackTempLog) || LogBookUsesName(logFileName, kPackTempMemo);
    logPath_ = dir + (spare ? kPackSpareLog : kPackTempLog);
    memoPath_ = dir + (spare ? kPackSpareMemo : kPackTempMemo);
  }

  // Empty files (a leftover of an interrupted pack is discarded) with the
  // six header records of the tables.
  bool Create(const BandTable& bands, const ModeTable& modes) {
    RemoveLeftovers();
    if (!log_.Open(logPath_, kQsoRecordSize, RecordFile::Mode::CreateOrOpen)) return false;
    if (!memo_.Open(memoPath_, kMemoRecordSize, RecordFile::Mode::CreateOrOpen)) return false;
    for (int n = 0; n < kHeaderRecords; ++n)
      if (!log_.Write(n, BuildHeaderRecord(n, bands, modes))) return false;
    return true;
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
    return ok;
  }

  void Discard() {
    log_.Close();
    memo_.Close();
    RemoveLeftovers();
  }

  const std::string& LogPath() const { return logPath_; }
  const std::string& MemoPath() const { return memoPath_; }

 private:
  void RemoveLeftovers() {
    if (FileExists(logPath_)) RemoveFile(logPath_);
    if (FileExists(memoPath_)) RemoveFile(memoPath_);
  }

  std::string logPath_;
  std::string memoPath_;
  RecordFile log_;
  RecordFile memo_;
  std::int64_t contacts_ = 0;
  std::int64_t remarks_ = 0;
};

// Every live contact of the logbook into the target, in order.
bool CopyLiveContacts(const LogBookFile& log, PackTarget& target, SummaryProgress& progress) {
  const std::int32_t last = log.NextRecordNo() - 1;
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
    if (!target.Add(rec, packedRemark)) return false;
  }
  return true;
}

PackResult Reopen(LogBookFile& log, PackTables& tables, PackResult result) {
  if (log.OpenLogBook(tables.bands, tables.modes, tables.lists))
    LoadSummary(tables.summary, SummaryPathsOf(log));
  return result;
}

}  // namespace

std::string PackCaption(const std::string& logFileName) {
  return "  Packing " + logFileName + " - Please Wait...";
}

bool EnoughSpaceToPack(std::int32_t nextRecordNo, std::uint64_t freeBytes) {
  const std::uint64_t slots = nextRecordNo > 0 ? static_cast<std::uint64_t>(nextRecordNo) : 0;
  return freeBytes > slots * kPackBytesPerRecord;
}

PackResult PackLogBook(LogBookFile& log, PackTables tables, Notifier& notifier,
                       SummaryProgress& progress) {
  if (!log.LogIsOpen()) return PackResult::Failed;
  const std::string name = log.LogFileName();
  if (!EnoughSpaceToPack(log.NextRecordNo(), FreeSpace(log.LogDirectory()))) {
    notifier.Notify("ERROR", name + "~Not Enough Space To Pack~", hcPackSpace);
    return PackResult::NotEnoughSpace;
  }

  PackTarget target(log.LogDirectory(), name);
  bool written = !log.ReadOnly() && target.Create(tables.bands, tables.modes) &&
                 CopyLiveContacts(log, target, progress);
  written = target.Finish() && written;
  if (!written) {
    target.Discard();
    notifier.Notify("ERROR",
                    name + "~~Unable to Pack LogBook:~The Disk is Full or the File is Read Only.~",
                    hcPackSpace);
    return PackResult::Failed;
  }

  // Both new files are whole on the disk: from here the new logbook
  // replaces the old one. Each rename replaces its file in one step.
  const std::string logPath = ResolveFullPath(log.LogPath());
  const std::string memoPath = ResolveFullPath(log.CompanionPath("MEM"));
  SaveSummary(tables.summary, SummaryPathsOf(log));
  log.CloseLogBook();
  if (!RenameFile(target.MemoPath(), memoPath)) {
    target.Discard();
    notifier.Notify("ERROR", name + "~~Unable to Pack LogBook~", hcPackSpace);
    return Reopen(log, tables, PackResult::Failed);
  }
  if (!RenameFile(target.LogPath(), logPath)) {
    notifier.Notify("ERROR", name + "~~Unable to Pack LogBook~", hcPackSpace);
    return Reopen(log, tables, PackResult::Failed);
  }
  return Reopen(log, tables, PackResult::Packed);
}

}  // namespace kelvo
