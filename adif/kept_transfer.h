// The kept fields on the way in and out of ADIF. Import:  each imported record's fields that its
// contact does not give back are put in the logbook's store of kept
// fields (extras/) before the contact is stored, in batches that reach the
// disk before the logbook's contacts are synced. A record matching a
// contact that has no kept fields (one appended by an import cut short
// before its batch was written) gives that contact its fields.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "adif/import_adif.h"
#include "adif/kept_adif.h"
#include "extras/kept_field_store.h"

namespace kelvo {

class ImportKeeper {
 public:
  explicit ImportKeeper(ImportContext& ctx);
  ~ImportKeeper();
  ImportKeeper(const ImportKeeper&) = delete;
  ImportKeeper& operator=(const ImportKeeper&) = delete;

  // Opens the store; false (with Failure) when it is there and cannot be.
  [[nodiscard]] bool Open();
  // From now on the store is written on a thread of its own, in the order
  // of the calls below; a failure there is told by the next call (with
  // FailedLine) and by Finish.
  void StartWriter();
  // Before contact `number` is appended from `record` as `form`.
  [[nodiscard]] bool BeforeStore(const AdifRecord& record, const EntryForm& form,
                                 std::int32_t number);
  // The same with the fields worked out already (KeepAhead): `blob` their
  // stored form, empty for none (taken, the caller gets another string
  // back), `print` the contact's.
  [[nodiscard]] bool StoreKept(std::int32_t number, std::uint64_t print, std::string& blob,
                               std::int64_t line);
  // `record` matched contact `number`.
  [[nodiscard]] bool OnDuplicate(const AdifRecord& record, std::int32_t number);
  // With the writer on its own thread: asks the system to start writing
  // the store's new pages once the writer has put enough since the last
  // time (see kWriteBackEvery), on the calling thread, so the writer does
  // not spend its own time on it. One other thread calls it (the reading one).
  void WriteBackIfDue();
  // Writes what is batched; before the logbook's contacts are synced.
  [[nodiscard]] bool Finish();
  const std::string& Failure() const { return store_.Failure(); }
  // The input line whose fields the writer could not keep, 0 for none.
  std::int64_t FailedLine() const { return failedLine_; }
  // What writing a contact reads, for KeepAhead.
  const ExportTables& Tables() const { return tables_; }

 private:
  static constexpr std::int64_t kBatch = 100000;
  // Every so many writes the system is asked to start writing the store's
  // new pages to the disk, so that a commit's sync waits for little: the
  // writes of the next thousands of records stay behind a sync otherwise.
  static constexpr std::int64_t kWriteBackEvery = 8192;
  // The writes go to the writer in chunks (one wake-up each), at most
  // kChunks of them waiting.
  // A chunk goes at 512 writes or 1 MB of fields, and no more than 16 MB
  // wait (a chunk bigger than that alone), so that records with fields of
  // megabytes cannot pile up.
  static constexpr std::size_t kChunk = 512, kChunks = 8;
  static constexpr std::size_t kChunkBytes = 1 << 20, kMostQueuedBytes = 16 << 20;
  bool Batched();
  void StartWriteBack();
  // A write for the store: `blob` under `number`, unless (`unlessKept`)
  // the number has fields that belong to the contact of print `print`.
  struct Write {
    std::int32_t number = 0;
    std::uint64_t print = 0;
    std::string blob;
    bool unlessKept = false;
    std::int64_t line = 0;
  };
  bool Put(Write& w);
  bool Queue(std::int32_t number, std::uint64_t print, std::string& blob, bool unlessKept,
             std::int64_t line);
  bool Hand();  // the chunk being filled to the writer
  void WriterLoop();
  void StopWriter();

  ImportContext& ctx_;
  ExportTables tables_;
  KeptAdif adif_;
  KeptFieldStore store_;
  KeptFields kept_;
  QsoRecord rec_;
  std::string remark_;
  std::string blob_;
  std::int64_t inBatch_ = 0;
  int writeBackFd_ = -1;                      // the store's file, read-only, for StartWriteBack
  bool onWriterThread_ = false;               // the store is written by the writer thread
  std::atomic<std::int64_t> putByWriter_{0};  // writes the writer thread has put
  std::int64_t putAtWriteBack_ = 0;           // of them, at the last WriteBackIfDue
  // The writer thread and what waits for it.
  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable queued_, room_;
  std::vector<Write> filling_;  // the writes of the next chunk (its strings keep their room)
  std::size_t used_ = 0;        // of filling_
  std::size_t fillingBytes_ = 0;
  std::size_t queuedBytes_ = 0;  // of the chunks in queue_ and being written
  std::deque<std::pair<std::vector<Write>, std::size_t>> queue_;  // with their bytes
  std::vector<std::vector<Write>> spare_;  // chunks written, for the next ones
  bool ending_ = false;
  bool failed_ = false;  // under mutex_
  std::int64_t failedLine_ = 0;
};

// What BeforeStore works out, on any thread: the stored form of the fields
// of `record` that `form` (the contact as it will be stored, its country
// taken) does not give back into `blob` (empty for none) and the contact's
// print. `adif`, `rec` and `remark` are the caller's room.
void KeepAhead(KeptAdif& adif, const AdifRecord& record, const EntryForm& form, QsoRecord& rec,
               std::string& remark, std::string& blob, std::uint64_t& print);

// The kept fields of an export: each contact written with those of its
// kept fields that still stand, read in step with the contacts.
class ExportKeeper {
 public:
  explicit ExportKeeper(const ExportTables& tables) : adif_(tables) {}
  // Opens the store for reading; false (with Failure) when it is there and
  // cannot be.
  [[nodiscard]] bool Open(const LogBookFile& log);
  // A keeper for a range of the contacts at a time (Restart), reading the
  // store of `first` (opened) on a connection of its own: one for each
  // thread of an export. `first` stays open meanwhile, so the store reads
  // the same throughout.
  [[nodiscard]] bool OpenBeside(const ExportKeeper& first);
  // Contacts first .. last come next (a keeper of OpenBeside).
  void Restart(std::int32_t first, std::int32_t last);
  // Contact `number` (contacts come in rising order), as ContactWriter::
  // Write writes it.
  ContactWriter::Outcome Write(AdifWriter& out, std::int32_t number, const QsoRecord& rec,
                               std::string_view remark);
  const std::string& Why() const { return adif_.Why(); }
  const std::string& Failure() const { return store_.Failure(); }

 private:
  KeptAdif adif_;
  KeptFieldStore store_;
  std::optional<KeptFieldStore::Cursor> cursor_;
  KeptEntry next_;
  std::string_view nextBlob_;  // valid until the cursor moves on
  std::vector<KeptFieldView> fields_;
  bool more_ = false;
};

// The fields the "ADIF Fields" dialog lets the operator edit, in its order.
inline constexpr const char* kEditableKeptFields[] = {
    "GRIDSQUARE", "TX_PWR",   "NAME",     "QTH",      "SUBMODE",
    "PROP_MODE",  "SAT_NAME", "POTA_REF", "SOTA_REF", "IOTA"};

// The fields of one stored contact for the "ADIF Fields" dialog: what it
// is exported with, and the operator's changes stored as kept fields.
class KeptFieldEditor {
 public:
  explicit KeptFieldEditor(const ExportTables& tables) : adif_(tables) {}
  // Reads contact n of the open logbook and its kept fields; false (with
  // Failure) when either cannot be read.
  [[nodiscard]] bool Load(const LogBookFile& log, std::int32_t n);
  // Every field the contact is exported with (ADIF's UTF-8).
  const std::vector<ExportedField>& Fields() const { return merged_; }
  // The exported value of `name`; empty when the contact has none.
  std::string Value(std::string_view name) const;
  // `typed` (name and value) for every field the operator may have
  // changed: each value that differs from Value(name) is kept, as the
  // operator's; false (with Failure) when the store cannot be written.
  [[nodiscard]] bool Store(const LogBookFile& log,
                           const std::vector<std::pair<std::string, std::string>>& typed);
  const std::string& Failure() const { return failure_; }

 private:
  KeptAdif adif_;
  std::int32_t number_ = 0;
  QsoRecord rec_;
  std::string remark_;
  KeptFields kept_;
  std::vector<ExportedField> merged_;
  std::string failure_;
};

}  // namespace kelvo
