#include "pack_merge/merge_logbook.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "checks/field_checks.h"
#include "extras/kept_field_store.h"
#include "logbook/header_records.h"
#include "logbook/logbook_names.h"
#include "logbook/operation_marker.h"
#include "platform/bytes.h"
#include "platform/files.h"

namespace kelvo {

namespace {

std::optional<MergeSource> Refuse(Notifier& notifier) {
  notifier.Notify("ERROR", "Unable to Perform Merge~", hcMergeRefused);
  return std::nullopt;
}

// Compares the files themselves rather than their spelling, so a link to the open logbook is
// recognised too. With the error_code overload, a failed comparison gives false instead of
// throwing.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(ResolveFullPath(a), ResolveFullPath(b), ec);
}

// The second logbook's remark file, when it has one.
class SourceRemarks {
 public:
  // Without a remark file, file_ stays closed and Read returns empty text, so the contacts can
  // still be merged.
  explicit SourceRemarks(const std::string& path) {
    if (FileExists(path)) file_.Open(path, kMemoRecordSize, RecordFile::Mode::ReadOnly);
  }
  // Empty for no remark, a reference beyond the file or no file at all.
  std::string Read(std::int32_t memoRef) const {
    std::uint8_t rec[kMemoRecordSize];
    if (memoRef < 0 || !file_.IsOpen() || !file_.Read(memoRef, rec)) return {};
    return GetShortStr(rec, 0, kRemarkWidth);
  }

 private:
  RecordFile file_;
};

// All three checks run before their results are combined; short-circuiting would leave an earlier
// contact's mode or frequency results in ctx.checks.
bool PassesChecks(const QsoRecord& rec, SummaryContext& ctx) {
  const bool call = CheckCall(rec.Call, ctx.checks);
  const bool mode = CheckMode(rec.Mode, ctx.lists, ctx.checks);
  const bool freq = CheckFreq(rec.Freq, ctx.bands, ctx.checks);
  return call && mode && freq && !rec.Deleted();
}

}  // namespace

std::optional<MergeSource> CheckMergeSource(const LogBookFile& log, const std::string& typed,
                                            Notifier& notifier) {
  MergeSource source;
  // Upper-cased first, so an extension typed in any case is seen.
  source.name = UpperCased(typed);
  // "contest" becomes "CONTEST.KLV", "old.klv" becomes "OLD.KLV", and "log.txt" becomes
  // "LOG.TXT.KLV".
  if (!source.name.ends_with(".KLV")) source.name += ".KLV";
  source.path = log.LogDirectory() + source.name;
  source.memoPath = log.LogDirectory() + CompanionName(source.name, "MEM");
  if (source.name.find('/') != std::string::npos || !FileExists(source.path) ||
      SameFile(source.path, log.LogPath()))
    return Refuse(notifier);
  if (!CheckLogBookName(source.path, notifier)) return std::nullopt;
  return source;
}

std::string MergeCaption(const std::string& logFileName, const std::string& mergeName) {
  return "Merging " + logFileName + " and " + mergeName + " - Please Wait...";
}

bool EnoughSpaceToMerge(std::int64_t fileRecords, std::uint64_t freeBytes) {
  if (fileRecords < 1) return false;
  // A file of 1006 records needs more than 1006 * 246 = 247476 free bytes; exactly that many is
  // refused. The test above keeps a negative count from turning into a huge unsigned one.
  return freeBytes > static_cast<std::uint64_t>(fileRecords) * kMergeBytesPerRecord;
}

std::string MergeNotBegunText(const std::string& logPath) {
  return OperationMarkerPath(logPath) +
         "~~Unable to Begin the Merge: the Disk is~Full or the Folder is Read Only.~" +
         "Nothing Was Changed.~";
}

namespace {

std::string MergeStoppedText(const LogBookFile& log, const MergeSource& source,
                             std::int32_t merged) {
  return log.LogPath() + "~~Unable to Save a Contact: the Disk is Full~or the File is Read Only. " +
         std::to_string(merged) + " Contact(s) of~" + source.name +
         " Were Merged Before It Stopped.~";
}

}  // namespace

namespace {
// Contacts looked up before their kept fields are committed and they are
// appended together.
constexpr std::size_t kMergeBatch = 4096;
}  // namespace

std::int32_t MergeLogBook(LogBookFile& log, const MergeSource& source, SummaryContext& ctx,
                          const QslManagerLookup& qslManager, Notifier& notifier,
                          SummaryProgress& progress) {
  RecordFile file;
  if (!log.LogIsOpen() || !file.Open(source.path, kQsoRecordSize, RecordFile::Mode::ReadOnly))
    return 0;
  const std::int64_t fileRecords = file.RecordCount();
  if (!EnoughSpaceToMerge(fileRecords, FreeSpace(log.LogDirectory()))) {
    notifier.Notify("ERROR", log.LogFileName() + "~~Not Enough Space on Drive To Merge Logbooks~",
                    hcMergeSpace);
    return 0;
  }
  // The marker stands while contacts are appended, so that an interrupted
  // merge is told when the logbook opens next, with what it appended.
  OperationMarker marker;
  marker.operation = kOperationMerge;
  marker.source = source.name;
  marker.contactsBefore = log.NextRecordNo() - 1;
  marker.remarksBefore = log.MemoRecordCount();
  if (!WriteOperationMarker(log.LogPath(), marker)) {
    notifier.Notify("ERROR", MergeNotBegunText(log.LogPath()), hcMergeRefused);
    return 0;
  }
  SourceRemarks remarks(source.memoPath);
  // The second logbook's kept fields go with its contacts: those of a
  // batch of contacts are committed before the batch is appended, so a
  // contact that reached the logbook has its fields whenever the merge is
  // cut short (an entry whose contact never arrived belongs to no contact
  // stored there later, see extras/README.md).
  KeptFieldStore sourceKept, kept;
  if (!sourceKept.OpenForReading(source.path) || !kept.Open(log, KeptFieldStore::Access::Write) ||
      !kept.Begin()) {
    (void)RemoveOperationMarker(log.LogPath());
    notifier.Notify("ERROR", log.LogFileName() + "~~Unable to Read or Write the Kept Fields~",
                    hcMergeRefused);
    return 0;
  }
  QsoRecord storedRec;
  std::string storedRemark;
  progress.SetProgressTotal(
      static_cast<std::int32_t>(std::max<std::int64_t>(0, fileRecords - kHeaderRecords)));
  progress.SetProgressValue(1);

  // The hidden lookup of the merge: its candidates are never shown.
  CountryCandidates candidates;
  EntryForm form;
  std::int32_t merged = 0;
  bool stopped = false;
  // Looked up, their kept fields put, not yet appended: each with the
  // country and checks it is counted by once it is stored.
  struct Pending {
    EntryForm form;
    CountryEntry country;
    CheckState checks;
  };
  std::vector<Pending> batch;
  auto appendBatch = [&] {
    if (!kept.Commit() || !kept.Begin()) return false;
    for (Pending& p : batch) {
      if (!log.StoreQso(p.form, log.NextRecordNo(), SyncMode::Deferred)) return false;
      ctx.lookup.current = p.country;
      ctx.checks = p.checks;
      AddContactCounts(ctx, p.form);
      ++merged;
    }
    batch.clear();
    return true;
  };
  RecordScanner scan(file, kHeaderRecords);
  for (ConstByteSpan raw = scan.Next(); !raw.empty() && !stopped; raw = scan.Next()) {
    progress.SetProgressValue(static_cast<std::int32_t>(scan.NextIndex() - kHeaderRecords));
    const QsoRecord rec = DecodeQsoRecord(raw);
    if (!PassesChecks(rec, ctx)) continue;
    RecordToForm(form, rec, remarks.Read(rec.MemoRef), qslManager);
    LookupByName(ctx.countries, form.call, form.country, form.cqZone, form.ituZone, ctx.lookup,
                 candidates, ctx.chooser);
    if (!ctx.lookup.found) continue;
    TakeLookedUpCountry(ctx.lookup, form);
    const std::int32_t number = log.NextRecordNo() + static_cast<std::int32_t>(batch.size());
    if (auto fields =
            sourceKept.Read(static_cast<std::int32_t>(scan.NextIndex() - kHeaderRecords), rec)) {
      FormToRecord(form, storedRec, storedRemark);
      if (!kept.Put(number, storedRec, *fields)) {
        stopped = true;
        break;
      }
    }
    batch.push_back({form, ctx.lookup.current, ctx.checks});
    if (batch.size() == kMergeBatch && !appendBatch()) stopped = true;
  }
  if (!stopped && !appendBatch()) stopped = true;
  kept.Rollback();  // nothing of a batch cut short stays pending
  if (merged > 0 && !log.SyncLogBook()) {
    // What was appended may not be on the disk: the marker stays, and the
    // next open tells what the logbook then holds.
    notifier.Notify("ERROR", StoreFailureText(log.LogPath()), hcMergeRefused);
    return merged;
  }
  if (stopped) notifier.Notify("ERROR", MergeStoppedText(log, source, merged), hcMergeRefused);
  // The statistics reach the disk with the contacts they count.
  const SummarySaveResult saved = WriteSummary(ctx.summary, SummaryPathsOf(log));
  if (!saved.saved) notifier.Notify("ERROR", SummaryNotSavedText(saved), hcMergeRefused);
  if (!RemoveOperationMarker(log.LogPath()))
    notifier.Notify("ERROR",
                    OperationMarkerPath(log.LogPath()) +
                        "~~The Merge Ended, but Its Marker Could Not~Be Removed: " +
                        "Opening the LogBook Will~Report It as Interrupted.~",
                    hcMergeRefused);
  return merged;
}

}  // namespace kelvo
