#include "logbook/logbook_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

#include "logbook/contact_runs.h"
#include "logbook/header_records.h"
#include "logbook/logbook_names.h"
#include "platform/thread_signals.h"
#include "platform/worker_count.h"

namespace kelvo {

namespace {

// File record of contact n.
std::int64_t FileRecordOf(std::int32_t n) {
  return static_cast<std::int64_t>(n) + kHeaderRecords - 1;
}

constexpr std::string_view kLostRemarkText = "remark lost: the remark file was cut short";

const std::array<std::uint8_t, kMemoRecordSize>& LostRemarkRecord() {
  static const std::array<std::uint8_t, kMemoRecordSize> rec = [] {
    std::array<std::uint8_t, kMemoRecordSize> r{};
    std::copy(kLostRemarkText.begin(), kLostRemarkText.end(), r.begin() + 1);
    return r;
  }();
  return rec;
}

}  // namespace

bool IsLostRemarkRecord(ConstByteSpan rec) {
  return rec.size() >= kMemoRecordSize &&
         std::equal(LostRemarkRecord().begin(), LostRemarkRecord().end(), rec.begin());
}

void LogBookFile::SetLogPath(const std::string& directory, const std::string& fileName) {
  directory_ = directory;
  fileName_ = fileName;
}

std::string OpenFailureReason(OpenFailure failure, const std::string& link) {
  switch (failure) {
    case OpenFailure::Busy:
      return "busy: a pack is in progress in another program; try again when it is done";
    case OpenFailure::Link:
      return link +
             " is a link out of the logbook's folder or to nothing: nothing is written through it";
    case OpenFailure::Unfinished:
      return "a pack was interrupted while it replaced the logbook's files: opening it for "
             "writing finishes it (with room on the disk and the folder writable)";
    case OpenFailure::TooLarge:
      return "holds more than " + std::to_string(kMaxContacts) + " contacts";
    case OpenFailure::Locked:
      return "is open in another program (kelvo or kelvo-log): close it there first";
    case OpenFailure::Missing:
      return "no such logbook";
    case OpenFailure::None:
    case OpenFailure::CannotOpen:
      break;
  }
  return "cannot be opened or created";
}

std::string LogBookFile::CompanionPath(std::string_view ext) const {
  return directory_ + CompanionName(fileName_, ext);
}

bool LogBookFile::AcceptChosenPath(const std::string* chosenPath, Notifier& notifier) {
  return AcceptChosenLogBook(chosenPath, directory_, fileName_, notifier);
}

std::string MissingRemarksText(std::int64_t missing) {
  return "the remark file is shorter than its contacts' remarks: " + std::to_string(missing) +
         (missing == 1 ? " remark is" : " remarks are") +
         " missing; new remarks are stored after them";
}

std::string MissingRemarksNotice(const std::string& logFileName, std::int64_t missing) {
  return logFileName + "~~Its Remark File " + CompanionName(logFileName, "MEM") +
         " Is Shorter Than~Its Contacts' Remarks: " + std::to_string(missing) +
         " Remark(s)~Are Missing. New Remarks Are Stored~After Them.~";
}

std::string OpenFailureText(const std::string& path, OpenFailure failure, const std::string& link) {
  switch (failure) {
    case OpenFailure::TooLarge:
      return TooManyContactsText(path);
    case OpenFailure::Busy:
      return path + "~~Is Busy: Another Program Is Packing It.~Try Again When the Pack Is Done.~";
    case OpenFailure::Link:
      return path + "~~" + link + " Is a Link Out of the LogBook's~Folder or to Nothing. Kelvo " +
             "Does Not~Write Through It: Put the File Itself~in Its Place.~";
    case OpenFailure::Unfinished:
      return path + "~~Pack Log Was Interrupted While It Replaced~the LogBook, and Its Files " +
             "Could Not~Be Completed. Free Some Space or Allow~Writing in the Folder, " +
             "Then Open It Again.~";
    case OpenFailure::None:
    case OpenFailure::Locked:
    case OpenFailure::Missing:
    case OpenFailure::CannotOpen:
      break;
  }
  return path + "~~Can Not Open or Create This LogBook~";
}

bool LogBookFile::OpenForWritingElsewhere(const std::string& logPath) {
  return LockFile::HeldByAnyone(logPath);
}

namespace {

// The directory (ending in "/") and name a path leads to, links followed;
// false when it leads nowhere.
bool RealLocation(const std::string& path, std::string& dir, std::string& name) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return false;
  SplitPath(real, dir, name);
  std::free(real);
  return true;
}

bool IsLink(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

bool LogBookFile::FollowLogBookLink() {
  const std::string path = ResolveFullPath(LogPath());
  if (!IsLink(path)) return true;
  std::string dir, name;
  if (!RealLocation(path, dir, name)) {
    failure_ = OpenFailure::Link;
    refusedLink_ = fileName_;
    return false;
  }
  SetLogPath(dir, name);
  return true;
}

bool LogBookFile::CompanionsStayInFolder() {
  std::string folder, unused;
  if (!RealLocation(LogPath(), folder, unused)) return true;  // made at the open
  for (const char* ext : kCompanionExtensions) {
    const std::string companion = ResolveFullPath(CompanionPath(ext));
    if (!IsLink(companion)) continue;
    std::string dir, name;
    if (RealLocation(companion, dir, name) && dir == folder) continue;
    std::string linkDir;
    SplitPath(companion, linkDir, refusedLink_);
    failure_ = OpenFailure::Link;
    return false;
  }
  return true;
}

bool LogBookFile::TakeLock() {
  const std::string path = LogPath();
  bool taken = lock_.Held() && lock_.Guards(path);  // kept through a pack
  if (!taken && incoming_.Guards(path)) {
    // The file locked before it was renamed over the logbook.
    if (lock_.Held()) retired_ = std::move(lock_);
    lock_ = std::move(incoming_);
    taken = true;
  }
  incoming_.Release();
  if (taken) return true;
  // A lock kept on a file that no longer carries the logbook's name stays
  // held: a program that opened that file by another name (a hard link)
  // meanwhile must still be refused.
  if (lock_.Held()) retired_ = std::move(lock_);
  const LockFile::Outcome outcome = lock_.TryTake(path, true);
  if (outcome == LockFile::Outcome::Taken) return true;
  failure_ =
      outcome == LockFile::Outcome::HeldElsewhere ? OpenFailure::Locked : OpenFailure::CannotOpen;
  return false;
}

bool LogBookFile::LockReplacement(const std::string& path) {
  return incoming_.TryTake(path) == LockFile::Outcome::Taken;
}

void LogBookFile::ReleaseLocks() {
  lock_.Release();
  incoming_.Release();
  retired_.Release();
}

bool LogBookFile::OpenLogBook(BandTable& bands, ModeTable& modes, NameLists& lists) {
  if (open_) CloseLogBook();
  ClearQsoRecord();
  interrupted_.reset();
  failure_ = OpenFailure::None;
  refusedLink_.clear();
  if (!FollowLogBookLink()) return false;
  const std::string path = LogPath();
  // Nothing is looked at before the lock is held: another program may be
  // in the middle of an operation on this logbook.
  if (!TakeLock()) {
    ReleaseLocks();
    return false;
  }
  if (!CompanionsStayInFolder()) {
    if (lock_.CreatedTheFile()) RemoveFile(path);
    ReleaseLocks();
    return false;
  }
  // A pack finished here renames its new logbook (locked before the
  // rename) over this one; the lock then moves on to it.
  if (!SettleInterruptedOperation() || !TakeLock()) {
    if (failure_ == OpenFailure::None) failure_ = OpenFailure::Unfinished;
    ReleaseLocks();
    return false;
  }
  // The lock is held on the logbook file itself, made empty when missing.
  const bool created = lock_.CreatedTheFile();
  bool opened = created ? CreateNew(path, bands, modes) : OpenExisting(path, bands, modes, true);
  if (!opened) {
    if (failure_ == OpenFailure::None) failure_ = OpenFailure::CannotOpen;
    if (created) RemoveFile(path);
    ReleaseLocks();
    return false;
  }
  OpenMemoFile();
  // A logbook open for reading only needs no lock.
  if (readOnly_) ReleaseLocks();
  return Finish(lists, bands, modes);
}

bool LogBookFile::OpenLogBookForReading(BandTable& bands, ModeTable& modes, NameLists& lists) {
  if (open_) CloseLogBook();
  ReleaseLocks();
  ClearQsoRecord();
  interrupted_.reset();
  failure_ = OpenFailure::None;
  refusedLink_.clear();
  if (!FollowLogBookLink()) return false;
  const std::string path = LogPath();
  // A pack in another program may replace the two files while they are
  // opened here: they are taken only when the marker and the logbook's
  // file stood still meanwhile, so the remark file is the logbook's own.
  constexpr int kLooks = 50;
  for (int look = 1;; ++look) {
    if (!FileExists(path)) {
      failure_ = OpenFailure::Missing;
      return false;
    }
    const std::optional<OperationMarker> marker = ReadOperationMarker(path);
    const std::string problem = marker ? MarkerProblem(*marker, fileName_) : std::string();
    if (marker && problem.empty() && marker->operation == kOperationPack && marker->replacing) {
      // Packing now in another program, or left halfway by one.
      failure_ = OpenForWritingElsewhere(path) ? OpenFailure::Busy : OpenFailure::Unfinished;
      return false;
    }
    if (!OpenExisting(path, bands, modes, false)) {
      if (failure_ == OpenFailure::None) failure_ = OpenFailure::CannotOpen;
      return false;
    }
    if (!memo_.Open(CompanionPath("MEM"), kMemoRecordSize, RecordFile::Mode::ReadOnly))
      memo_.Close();
    if (ReadOperationMarker(path) == marker && log_.StillNamed()) {
      if (marker && !problem.empty())
        interrupted_ =
            InterruptedOperation{*marker, InterruptedOperation::Outcome::Ignored, 0, problem};
      else if (marker && marker->operation != kOperationPack)
        interrupted_ = InterruptedOperation{*marker, InterruptedOperation::Outcome::Kept, 0, {}};
      break;
    }
    log_.Close();
    memo_.Close();
    if (look == kLooks) {
      failure_ = OpenFailure::Busy;  // its files kept changing
      return false;
    }
    usleep(10000);  // the renames of a pack take moments
  }
  readOnly_ = true;
  return Finish(lists, bands, modes);
}

bool LogBookFile::Finish(NameLists& lists, BandTable& bands, ModeTable& modes) {
  BuildBandNameList(bands, lists);
  BuildModeNameList(modes, lists);
  FollowFileLength();
  open_ = true;
  remarkSlotsFound_ = false;
  heldBackLost_ = false;
  if (interrupted_ && interrupted_->outcome == InterruptedOperation::Outcome::Kept)
    interrupted_->contactsAppended =
        std::max(0, nextRecordNo_ - 1 - interrupted_->marker.contactsBefore);
  BuildRecentCallIndex();
  return true;
}

bool LogBookFile::SettleInterruptedOperation() {
  const std::string path = LogPath();
  // A marker cut short while it was written never took effect.
  const std::string half = TemporaryNameOf(OperationMarkerPath(path));
  if (FileExists(half)) RemoveFile(half);
  std::optional<OperationMarker> marker = ReadOperationMarker(path);
  if (!marker) return true;
  // A marker is data that may come from anywhere with a copied logbook:
  // one this program does not write is told and left alone, and acts on
  // no file.
  if (std::string problem = MarkerProblem(*marker, fileName_); !problem.empty()) {
    interrupted_ = InterruptedOperation{*marker, InterruptedOperation::Outcome::Ignored, 0,
                                        std::move(problem)};
    return true;
  }
  InterruptedOperation found{*marker, InterruptedOperation::Outcome::Kept, 0, {}};
  if (marker->operation == kOperationPack) {
    // The new files were complete before the marker said "replacing": the
    // replacement goes forward. Before that the old files are untouched
    // and the new ones are thrown away.
    for (const auto& r : marker->replacements) {
      const std::string temporary = directory_ + r.temporary;
      if (!FileExists(temporary)) continue;
      if (marker->replacing) {
        // The new logbook is locked before it takes the logbook's name, so
        // no other program gets it between the rename and this open.
        const bool isLogBook = NamesSameFile(directory_ + r.target, path);
        if (isLogBook && !LockReplacement(temporary)) return false;
        if (!RenameFile(temporary, directory_ + r.target)) return false;
      } else {
        RemoveFile(temporary);
      }
    }
    found.outcome = marker->replacing ? InterruptedOperation::Outcome::Completed
                                      : InterruptedOperation::Outcome::Undone;
    // A marker that stays is acted on again at the next open; with its
    // temporary files gone that changes nothing.
    (void)RemoveOperationMarker(path);
  }
  interrupted_ = std::move(found);
  return true;
}

bool LogBookFile::ForgetInterruptedOperation() {
  if (!interrupted_) return true;
  if (interrupted_->outcome == InterruptedOperation::Outcome::Kept &&
      !RemoveOperationMarker(LogPath()))
    return false;
  interrupted_.reset();
  return true;
}

bool LogBookFile::OpenExisting(const std::string& path, BandTable& bands, ModeTable& modes,
                               bool forWriting) {
  readOnly_ = !forWriting || !log_.Open(path, kQsoRecordSize, RecordFile::Mode::ReadWrite);
  if (readOnly_ && !log_.Open(path, kQsoRecordSize, RecordFile::Mode::ReadOnly)) return false;
  if (HoldsTooManyContacts(log_.RecordCount())) {
    log_.Close();
    failure_ = OpenFailure::TooLarge;
    return false;
  }
  QsoBytes rec{};
  for (int n = 0; n < kHeaderRecords; ++n) {
    if (log_.Read(n, rec)) {
      ApplyHeaderRecord(n, rec, bands, modes);
    } else if (!readOnly_) {
      // A logbook cut short inside its header gets the missing header
      // records back, so that its first contact lands where it belongs.
      log_.Write(n, BuildHeaderRecord(n, bands, modes));
    }
  }
  return true;
}

bool LogBookFile::CreateNew(const std::string& path, BandTable& bands, ModeTable& modes) {
  SetDefaultBands(bands);
  SetDefaultModes(modes);
  readOnly_ = false;
  if (!log_.Open(path, kQsoRecordSize, RecordFile::Mode::CreateOrOpen)) return false;
  for (int n = 0; n < kHeaderRecords; ++n)
    if (!log_.Write(n, BuildHeaderRecord(n, bands, modes))) {
      log_.Close();
      return false;
    }
  log_.Sync();
  return true;
}

void LogBookFile::OpenMemoFile() {
  std::string path = CompanionPath("MEM");
  if (!readOnly_ && memo_.Open(path, kMemoRecordSize, RecordFile::Mode::CreateOrOpen)) {
    memoRecords_ = memo_.RecordCount();
    return;
  }
  // Without a writable remark file the logbook can only be read.
  if (!memo_.Open(path, kMemoRecordSize, RecordFile::Mode::ReadOnly)) memo_.Close();
  readOnly_ = true;
}

void LogBookFile::FollowFileLength() {
  nextRecordNo_ = static_cast<std::int32_t>(
      std::max<std::int64_t>(1, log_.RecordCount() - (kHeaderRecords - 1)));
}

std::int64_t LogBookFile::MissingRemarks() const {
  if (!remarkSlotsFound_) FindRemarkSlots();
  return missingRemarks_;
}

namespace {

// The highest remark reference below `limit` of contacts first .. last (-1
// for none); `complete` false when a read failed before the last.
struct RemarkRun {
  std::int64_t highest = -1;
  bool complete = true;
};

void FindHighestRemark(const RecordFile& log, std::int32_t first, std::int32_t last,
                       std::int64_t limit, RemarkRun& run) {
  ContactRuns runs;
  run.complete = runs.Read(log, first, last, [&](std::int32_t, ConstByteSpan raw) {
    const std::int64_t ref = RawMemoRef(raw);
    if (ref > run.highest && ref < limit) run.highest = ref;
  });
}

}  // namespace

std::int64_t LogBookFile::RemarkReferenceLimit() const {
  return (memo_.IsOpen() ? memo_.RecordCount() : 0) + kFarRemarkSlots;
}

void LogBookFile::TakeHighestRemark(std::int64_t highest, std::int64_t limit) const {
  if (remarkSlotsFound_ || limit != RemarkReferenceLimit()) return;
  const std::int64_t held = limit - kFarRemarkSlots;
  firstFreeRemark_ = std::max(held, highest + 1);
  missingRemarks_ = firstFreeRemark_ - held;
  remarkSlotsFound_ = true;
}

void LogBookFile::FindRemarkSlots() const {
  const std::int64_t held = memo_.IsOpen() ? memo_.RecordCount() : 0;
  // The contacts in runs over the workers; a run after one whose read
  // failed does not count, as a scan would have stopped there.
  constexpr std::int32_t kContactsPerRun = 16384;
  const std::int32_t total = LogIsOpen() ? nextRecordNo_ - 1 : 0;
  const std::int32_t runs =
      std::max<std::int32_t>(1, (total + kContactsPerRun - 1) / kContactsPerRun);
  std::vector<RemarkRun> found(static_cast<std::size_t>(runs));
  auto find = [&](std::int32_t r) {
    const std::int32_t first = r * kContactsPerRun + 1;
    FindHighestRemark(log_, first, std::min(total, first + kContactsPerRun - 1),
                      held + kFarRemarkSlots, found[static_cast<std::size_t>(r)]);
  };
  const unsigned threads = std::min<unsigned>(WorkerCount(), static_cast<unsigned>(runs));
  if (threads <= 1) {
    for (std::int32_t r = 0; r < runs; ++r) find(r);
  } else {
    std::atomic<std::int32_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
      workers.push_back(StartWorkerThread([&] {
        for (std::int32_t r; (r = next++) < runs;) find(r);
      }));
    for (std::thread& w : workers) w.join();
  }
  std::int64_t highest = -1;
  for (const RemarkRun& run : found) {
    highest = std::max(highest, run.highest);
    if (!run.complete) break;
  }
  firstFreeRemark_ = std::max(held, highest + 1);
  missingRemarks_ = firstFreeRemark_ - held;
  remarkSlotsFound_ = true;
}

void LogBookFile::CloseLogBookKeepingLock() {
  // Remarks held back reach the file before the contacts naming them.
  memo_.Close();
  log_.Close();
  recentCalls_.Clear();
  open_ = false;
}

void LogBookFile::CloseLogBook() {
  CloseLogBookKeepingLock();
  ReleaseLocks();
}

bool LogBookFile::ReadRawQso(ByteSpan out, std::int32_t n) const {
  if (n < 1 || n >= nextRecordNo_ || out.size() < kQsoRecordSize) return false;
  return log_.Read(FileRecordOf(n), out);
}

std::string LogBookFile::ReadRemark(std::int32_t memoRef) const {
  if (memoRef < 0) return {};
  std::uint8_t rec[kMemoRecordSize];
  if (!memo_.Read(memoRef, rec)) return {};
  return GetShortStr(rec, 0, kRemarkWidth);
}

bool LogBookFile::RemarkLost(std::int32_t memoRef) const {
  std::uint8_t rec[kMemoRecordSize];
  return memoRef >= 0 && memo_.Read(memoRef, rec) && IsLostRemarkRecord(rec);
}

bool LogBookFile::ReadContact(std::int32_t n, QsoRecord& rec, std::string& remark) const {
  QsoBytes raw;
  if (!ReadRawQso(raw, n)) return false;
  rec = DecodeQsoRecord(raw);
  remark = ReadRemark(rec.MemoRef);
  return true;
}

bool LogBookFile::ReadQso(EntryForm& form, std::int32_t n, const QslManagerLookup& qslManager) {
  QsoBytes raw;
  if (!ReadRawQso(raw, n)) return false;
  record_ = DecodeQsoRecord(raw);
  remark_ = ReadRemark(record_.MemoRef);
  RecordToForm(form, qslManager);
  return true;
}

void LogBookFile::FormToRecord(const EntryForm& form) {
  kelvo::FormToRecord(form, record_, remark_);
}

void LogBookFile::RecordToForm(EntryForm& form, const QslManagerLookup& qslManager) const {
  kelvo::RecordToForm(form, record_, remark_, qslManager);
}

void LogBookFile::ClearQsoRecord() {
  // Copied from one cleared record, so that the buffer's strings keep
  // their room (an import clears it after every contact).
  static const QsoRecord kCleared = ClearedQsoRecord();
  record_ = kCleared;
  remark_.assign(kRemarkWidth, ' ');
}

bool LogBookFile::WriteRemark(std::int64_t slot, const std::string& remark) {
  std::uint8_t rec[kMemoRecordSize] = {};
  PutShortStr(rec, 0, kRemarkWidth, remark);
  return memo_.Write(slot, rec);
}

bool LogBookFile::SyncFiles(bool remarkWritten) {
  bool ok = !remarkWritten || memo_.Sync();
  return log_.Sync() && ok;
}

bool LogBookFile::SyncLogBook() {
  return open_ && !readOnly_ && FlushHeldBack() && !heldBackLost_ && SyncFiles(true);
}

bool LogBookFile::FlushHeldBack() {
  if (log_.PendingBytes() == 0 && memo_.PendingBytes() == 0) return true;
  // The remarks first: no contact reaches the file before its remark.
  if (!memo_.Flush()) {
    log_.DropPending();
    return HeldBackLost();
  }
  return log_.Flush() || HeldBackLost();
}

bool LogBookFile::HeldBackLost() {
  // Whatever reached the files is what the logbook holds now.
  heldBackLost_ = true;
  log_.DropPending();
  memo_.DropPending();
  FollowFileLength();
  memoRecords_ = memo_.RecordCount();
  remarkSlotsFound_ = false;
  ClearQsoRecord();
  return false;
}

bool LogBookFile::StoreQso(const EntryForm& form, std::int32_t n, SyncMode sync) {
  if (!open_ || readOnly_ || !memo_.IsOpen() || n < 1 || n > nextRecordNo_) return false;
  // Every field but the remark slot is the form's (the slot is set below).
  storing_ = record_;
  kelvo::FormToRecord(form, storing_, storingRemark_);
  QsoBytes bytes = EncodeQsoRecord(storing_);
  return StoreStoring(bytes, storingRemark_, n, sync);
}

bool LogBookFile::StoreEncodedQso(QsoBytes& bytes, const std::string& remark, std::int32_t n,
                                  SyncMode sync) {
  if (!open_ || readOnly_ || !memo_.IsOpen() || n < 1 || n > nextRecordNo_) return false;
  return StoreStoring(bytes, remark, n, sync);
}

bool LogBookFile::StoreStoring(QsoBytes& bytes, const std::string& remark, std::int32_t n,
                               SyncMode sync) {
  bool append = n == nextRecordNo_;
  if (append && nextRecordNo_ > kMaxContacts) return false;
  // A batch of appends is written in large writes, not one per contact.
  const bool behind = append && sync == SyncMode::Batched;
  // Anything else is written after what was held back.
  if (!behind && !FlushHeldBack()) return false;

  // An existing contact keeps the remark slot that the logbook holds for
  // it, even when the buffer was used for another contact meanwhile.
  std::int32_t slot = kNoRemark;
  if (!append) {
    // Never over a record that cannot be read (the file was shortened
    // behind the program).
    QsoBytes stored;
    if (!ReadRawQso(stored, n)) return false;
    slot = DecodeQsoRecord(stored).MemoRef;
  } else if (sync == SyncMode::Now && log_.RecordCount() < FileRecordOf(n)) {
    // A gap of missing contacts before it. Asked of the system for the
    // contacts the operator stores one by one, not for every contact of a
    // batch (an import of a million would spend a third of a second on it).
    return false;
  }
  // The remark file's length is followed here rather than asked of the
  // system each time (a long import stores hundreds of thousands).
  const std::int64_t memoCount = memoRecords_;
  if (slot < 0 || slot >= memoCount) slot = kNoRemark;

  std::string overwritten;  // the remark replaced in place, to put back on failure
  bool remarkWritten = false;
  bool remarkAppended = false;
  if (slot >= 0 && !remark.empty()) {
    overwritten = ReadRemark(slot);
    if (!WriteRemark(slot, remark)) return false;
    remarkWritten = true;
  } else if (slot >= 0) {
    slot = kNoRemark;  // the old slot is abandoned
  } else if (!remark.empty()) {
    // After every slot a contact refers to: slots a short remark file lost
    // are filled, never given to a new remark.
    if (!remarkSlotsFound_) FindRemarkSlots();
    const std::int64_t at = std::max(memoCount, firstFreeRemark_);
    // A remark file as long as slot numbers reach takes no more remarks.
    if (at >= std::numeric_limits<std::int32_t>::max()) return false;
    slot = static_cast<std::int32_t>(at);
    remarkAppended = remarkWritten = true;
    if (behind) {
      bool written = true;
      for (std::int64_t lost = memoCount; written && lost < at; ++lost)
        written = memo_.WriteBehind(lost, LostRemarkRecord());
      std::uint8_t memoBytes[kMemoRecordSize] = {};
      PutShortStr(memoBytes, 0, kRemarkWidth, remark);
      if (!written || !memo_.WriteBehind(slot, memoBytes)) {
        log_.DropPending();
        return HeldBackLost();
      }
    } else {
      bool written = true;
      for (std::int64_t lost = memoCount; written && lost < at; ++lost)
        written = memo_.Write(lost, LostRemarkRecord());
      if (!written || !WriteRemark(slot, remark)) {
        memo_.Truncate(memoCount);
        return false;
      }
    }
  }
  PutI32(bytes, qso_offsets::kMemoRefAt, slot);

  if (behind) {
    // The remarks held back go first when the contacts' turn comes.
    const bool ok =
        (log_.PendingBytes() + kQsoRecordSize < RecordFile::kWriteBehindBytes || memo_.Flush()) &&
        log_.WriteBehind(FileRecordOf(n), bytes);
    if (!ok) return HeldBackLost();
    nextRecordNo_ = n + 1;
    if (remarkAppended) memoRecords_ = firstFreeRemark_ = static_cast<std::int64_t>(slot) + 1;
    ClearQsoRecord();
    return true;
  }
  bool stored = log_.Write(FileRecordOf(n), bytes);
  if (stored && sync == SyncMode::Now) stored = SyncFiles(remarkWritten);
  if (!stored) {
    if (append) log_.Truncate(FileRecordOf(n));
    if (remarkAppended)
      memo_.Truncate(memoCount);
    else if (remarkWritten)
      WriteRemark(slot, overwritten);
    return false;
  }
  // An appended contact is the file's last whole record now (a cut-off
  // tail it may have had lay at the same place and was overwritten).
  if (append) nextRecordNo_ = n + 1;
  if (remarkAppended) memoRecords_ = firstFreeRemark_ = static_cast<std::int64_t>(slot) + 1;
  ClearQsoRecord();
  return true;
}

void LogBookFile::BuildRecentCallIndex() {
  recentCalls_.Clear();
  if (!open_) return;
  QsoScanner scan = Scan(FirstIndexedContact(nextRecordNo_ - 1));
  while (scan.Next()) recentCalls_.Add(RawCall(scan.Raw()), scan.Number());
}

}  // namespace kelvo
