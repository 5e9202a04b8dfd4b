/*
 * Stores the ADIF fields a contact does not give back on import, joins them to the contacts again
 * on export, and edits those of one stored contact. An import opens the store, may start the
 * writer thread, passes each record on and ends with Finish. Without the thread, writes go to the
 * store inside the call. With it, they collect in filling_, move to queue_ in chunks and are
 * stored by WriterLoop, which then alone uses the store until it is joined. An export walks a
 * cursor over the entries beside contacts of rising number.
 */
#include "adif/kept_transfer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <mutex>

namespace kelvo {

ImportKeeper::ImportKeeper(ImportContext& ctx)
    : ctx_(ctx),
      tables_{ctx.counting.bands, ctx.counting.countries, ctx.dxcc, ctx.qslManager, {}},
      adif_(tables_) {}

// Stopping the writer drains queue_, but writes still in filling_ are not handed over and the last
// batch is not committed here; that takes Finish.
ImportKeeper::~ImportKeeper() {
  StopWriter();
  if (writeBackFd_ >= 0) close(writeBackFd_);
}

bool ImportKeeper::Open() {
  // SQLite counts the memory it holds under a lock of its own, taken
  // around every allocation: a twelfth of the writer's time in an import,
  // which allocates for every row. Nothing here reads those counts. The
  // setting only takes before SQLite's first use in the process (the
  // command line's import is that); later it is refused and changes
  // nothing.
  static std::once_flag uncounted;
  std::call_once(uncounted, [] { (void)sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  return store_.Open(ctx_.log, KeptFieldStore::Access::Write) && store_.Begin();
}

void ImportKeeper::StartWriter() {
  if (writer_.joinable()) return;
  // Set before the thread exists, so the thread reads it without a lock.
  onWriterThread_ = true;
  writer_ = std::thread([this] { WriterLoop(); });
}

void ImportKeeper::StopWriter() {
  if (!writer_.joinable()) return;
  {
    // ending_ changes under the mutex so that the writer cannot miss the wake-up between testing
    // its condition and going to sleep.
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  queued_.notify_one();
  writer_.join();
}

void ImportKeeper::StartWriteBack() {
  // Only a hint: what cannot be opened or started is synced by the commit.
  if (writeBackFd_ < 0)
    writeBackFd_ = open(store_.Path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  // Offset 0 and length 0 mean the whole file. The call starts the writing without waiting for it
  // to end, so durability still rests on the commit.
  if (writeBackFd_ >= 0) (void)sync_file_range(writeBackFd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void ImportKeeper::WriteBackIfDue() {
  const std::int64_t put = putByWriter_.load(std::memory_order_relaxed);
  // The count grows by whole chunks: sixteen full ones of 512 writes make 8192, and the first
  // request goes out.
  if (put - putAtWriteBack_ < kWriteBackEvery) return;
  putAtWriteBack_ = put;
  StartWriteBack();
}

// Counts one stored write. Without the writer thread, a batch asks for write-back at 8192, 16384
// and so on up to 98304; write 100000 commits, opens the next transaction and starts again from 0.
bool ImportKeeper::Batched() {
  // The writer on its own thread leaves this to WriteBackIfDue.
  if (++inBatch_ % kWriteBackEvery == 0 && !onWriterThread_) StartWriteBack();
  if (inBatch_ < kBatch) return true;
  inBatch_ = 0;
  return store_.Commit() && store_.Begin();
}

bool ImportKeeper::Put(Write& w) {
  if (w.unlessKept) {
    const std::optional<KeptEntry> entry = store_.Entry(w.number);
    // Fields already there stay if they belong to this contact now or by their previous print; 0
    // means there is no previous one. A damaged entry, or one of another print, is overwritten.
    if (entry && !entry->damaged &&
        (entry->print == w.print || (entry->previous != 0 && entry->previous == w.print)))
      return true;
  }
  return store_.PutStored(w.number, w.print, w.blob) && Batched();
}

// Takes the bytes of `blob` and leaves a string that may still hold an earlier write's, so the
// caller must fill it anew before the next call. False may tell of a write queued earlier, not
// this one.
bool ImportKeeper::Queue(std::int32_t number, std::uint64_t print, std::string& blob,
                         bool unlessKept, std::int64_t line) {
  if (blob.empty()) return true;
  if (!writer_.joinable()) {
    Write w{number, print, std::move(blob), unlessKept, line};
    const bool ok = Put(w);
    blob = std::move(w.blob);
    return ok;
  }
  if (filling_.size() <= used_) filling_.emplace_back();
  Write& w = filling_[used_++];
  w.number = number;
  w.print = print;
  std::swap(w.blob, blob);
  w.unlessKept = unlessKept;
  w.line = line;
  fillingBytes_ += w.blob.size();
  // The 512th write hands the chunk over, and so does a single blob of 1 MB.
  return (used_ < kChunk && fillingBytes_ < kChunkBytes) || Hand();
}

bool ImportKeeper::Hand() {
  {
    std::unique_lock lock(mutex_);
    // queuedBytes_ also counts the chunk being written. With 15.5 MB outstanding, a chunk of 1 MB
    // waits; one of 20 MB goes once the count is 0, as it would otherwise wait forever. A failure
    // ends the wait too, since the writer then makes no more room.
    room_.wait(lock, [&] {
      return failed_ || queuedBytes_ == 0 ||
             (queue_.size() < kChunks && queuedBytes_ + fillingBytes_ <= kMostQueuedBytes);
    });
    if (failed_) return false;
    if (used_ == 0) return true;
    // A reused chunk can be longer than what was filled this time. Without the cut, the old writes
    // past used_ would be stored again.
    filling_.resize(used_);
    queue_.emplace_back(std::move(filling_), fillingBytes_);
    queuedBytes_ += fillingBytes_;
    fillingBytes_ = 0;
    filling_.clear();
    if (!spare_.empty()) {
      filling_ = std::move(spare_.back());
      spare_.pop_back();
    }
    used_ = 0;
  }
  queued_.notify_one();
  return true;
}

void ImportKeeper::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    queued_.wait(lock, [&] { return ending_ || !queue_.empty(); });
    // An empty queue here means ending_ is set, so the thread leaves only after everything queued
    // has been dealt with.
    if (queue_.empty()) return;
    std::vector<Write> chunk = std::move(queue_.front().first);
    const std::size_t bytes = queue_.front().second;
    queue_.pop_front();
    // Storing runs unlocked so that the importing thread can go on filling and queueing meanwhile.
    lock.unlock();
    std::int64_t failedAt = 0;
    for (std::size_t i = 0; i < chunk.size(); ++i) {
      Write& w = chunk[i];
      // The fields were written on another core: those of a write a few
      // ahead are asked for while this one is stored.
      if (i + 4 < chunk.size()) {
        const std::string& ahead = chunk[i + 4].blob;
        for (std::size_t at = 0; at < ahead.size() && at < 512; at += 64)
          __builtin_prefetch(ahead.data() + at);
      }
      if (!Put(w)) {
        failedAt = w.line;
        break;
      }
      // A field of megabytes is not kept as room for the next.
      if (w.blob.capacity() > (64u << 10)) std::string().swap(w.blob);
    }
    putByWriter_.fetch_add(static_cast<std::int64_t>(chunk.size()), std::memory_order_relaxed);
    lock.lock();
    queuedBytes_ -= bytes;
    room_.notify_one();
    // The first failure's line is the one kept. 0 stands for none, so each queued write needs a
    // line above 0.
    if (failedAt != 0 && !failed_) {
      failed_ = true;
      failedLine_ = failedAt;
      room_.notify_one();
    }
    // The dropped chunks stay counted in queuedBytes_; Hand tests failed_ first and no longer
    // depends on the count.
    if (failed_) {
      // Nothing more is written.
      queue_.clear();
      continue;
    }
    if (spare_.size() < kChunks + 1) spare_.push_back(std::move(chunk));
  }
}

bool ImportKeeper::BeforeStore(const AdifRecord& record, const EntryForm& form,
                               std::int32_t number) {
  FormToRecord(form, rec_, remark_);
  adif_.KeepFromRecord(record, rec_, remark_, kept_);
  if (kept_.Empty()) return true;
  if (!writer_.joinable()) return store_.Put(number, rec_, kept_) && Batched();
  blob_ = kept_.Encode();
  // The print ties the entry to the contact as it will be stored, so an export can tell whether
  // the entry is still that contact's.
  return Queue(number, ContactPrint(rec_), blob_, false, record.line);
}

bool ImportKeeper::StoreKept(std::int32_t number, std::uint64_t print, std::string& blob,
                             std::int64_t line) {
  return Queue(number, print, blob, false, line);
}

// Works only in the caller's objects, so threads can run it at once if each brings its own. The
// print stays 0 without fields, as Queue then stores nothing.
void KeepAhead(KeptAdif& adif, const AdifRecord& record, const EntryForm& form, QsoRecord& rec,
               std::string& remark, std::string& blob, std::uint64_t& print) {
  FormToRecord(form, rec, remark);
  adif.EncodeFromRecord(record, rec, remark, blob);
  print = blob.empty() ? 0 : ContactPrint(rec);
}

bool ImportKeeper::OnDuplicate(const AdifRecord& record, std::int32_t number) {
  if (!ctx_.log.ReadContact(number, rec_, remark_)) return true;
  // With no writer running, the store can be asked directly, which spares working out fields that
  // are already there. Otherwise the question travels with the write as unlessKept, and is
  // answered after the writes queued before it.
  if (!writer_.joinable()) {
    if (store_.Read(number, rec_)) return true;
    adif_.KeepFromRecord(record, rec_, remark_, kept_);
    if (kept_.Empty()) return true;
    return store_.Put(number, rec_, kept_) && Batched();
  }
  // The writer tells whether the contact has its fields: they are worked
  // out here all the same.
  adif_.KeepFromRecord(record, rec_, remark_, kept_);
  if (kept_.Empty()) return true;
  blob_ = kept_.Encode();
  return Queue(number, ContactPrint(rec_), blob_, true, record.line);
}

// The order matters: hand over the last partial chunk, let the writer drain and join it, then read
// failed_ without the lock and commit. After a failure the open batch is not committed; batches
// committed earlier remain.
bool ImportKeeper::Finish() {
  if (writer_.joinable() && !Hand()) {
    StopWriter();
    return false;
  }
  StopWriter();
  if (failed_) return false;
  return store_.Commit();
}

bool ExportKeeper::Open(const LogBookFile& log) {
  if (!store_.Open(log, KeptFieldStore::Access::Read)) return false;
  cursor_.emplace(store_.Entries());
  // Reads one entry ahead, so that Write can compare its number with the contact's.
  more_ = cursor_->NextStored(next_, nextBlob_);
  return true;
}

bool ExportKeeper::OpenBeside(const ExportKeeper& first) {
  cursor_.reset();
  // `first` must still stand where Open left it: its more_ is taken to tell whether the store has
  // entries at all.
  more_ = false;
  // A store without entries gives none to any range.
  if (!first.more_) return true;
  if (!store_.OpenBeside(first.store_)) return false;
  // The range 1 to 0 is empty, so nothing is read until Restart names one.
  cursor_.emplace(store_.Entries(1, 0));
  return true;
}

void ExportKeeper::Restart(std::int32_t first, std::int32_t last) {
  if (!cursor_) return;
  cursor_->Restart(first, last);
  more_ = cursor_->NextStored(next_, nextBlob_);
}

ContactWriter::Outcome ExportKeeper::Write(AdifWriter& out, std::int32_t number,
                                           const QsoRecord& rec, std::string_view remark) {
  while (more_ && next_.number < number) more_ = cursor_->NextStored(next_, nextBlob_);
  // With entries for 3 and 7, contact 5 passes over 3, leaves 7 waiting and is written plain;
  // contact 7 then finds its entry. An entry of another contact, or one that does not decode, also
  // leaves the contact written without kept fields.
  if (more_ && next_.number == number && next_.BelongsTo(rec) &&
      DecodeKeptFieldViews(nextBlob_, fields_))
    return adif_.Write(out, rec, remark, fields_);
  return adif_.Write(out, rec, remark);
}

bool KeptFieldEditor::Load(const LogBookFile& log, std::int32_t n) {
  number_ = n;
  if (!log.ReadContact(n, rec_, remark_)) {
    failure_ = "contact " + std::to_string(n) + " cannot be read";
    return false;
  }
  KeptFieldStore store;
  if (!store.Open(log, KeptFieldStore::Access::Read)) {
    failure_ = store.Failure();
    return false;
  }
  // No entry that belongs to this contact simply means no kept fields.
  kept_ = store.Read(n, rec_).value_or(KeptFields{});
  merged_ = adif_.Merged(rec_, remark_, kept_);
  return true;
}

// A missing field and an empty one look the same, which fits Set, where an empty value means no
// such field.
std::string KeptFieldEditor::Value(std::string_view name) const {
  for (const ExportedField& f : merged_)
    if (f.name == name) return f.value;
  return {};
}

bool KeptFieldEditor::Store(const LogBookFile& log,
                            const std::vector<std::pair<std::string, std::string>>& typed) {
  bool changed = false;
  for (const auto& [name, value] : typed) {
    // merged_ does not change during the loop, so each value is compared with what was loaded or
    // last stored.
    if (value == Value(name)) continue;
    adif_.Set(kept_, rec_, remark_, name, value);
    changed = true;
  }
  if (!changed) return true;
  KeptFieldStore store;
  if (!store.Open(log, KeptFieldStore::Access::Write) || !store.Put(number_, rec_, kept_)) {
    failure_ = store.Failure();
    return false;
  }
  // Refreshed only after the store took the change: after a failure the same typed values still
  // differ, and another call tries them again.
  merged_ = adif_.Merged(rec_, remark_, kept_);
  return true;
}

}  // namespace kelvo
