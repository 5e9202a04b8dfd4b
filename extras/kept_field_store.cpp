/*
 * Keeps extra fields for logbook contacts in an SQLite database beside the logbook, one row per
 * contact number. Each row carries a print of the contact it was written for, so a row is used
 * only while the logbook still holds that contact under that number. Opening a store whose file is
 * missing succeeds with no database behind it, and the first write creates the file. A pack writes
 * the rows under their new numbers into a second table, and the next open for writing keeps the
 * table that fits the logbook better. The check of all entries runs as an SQL function inside a
 * table scan and gathers problem lines, which are then joined over the runs.
 */
#include "extras/kept_field_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <thread>

#include "extras/step_counting_vfs.h"
#include "logbook/header_records.h"
#include "logbook/logbook_names.h"
#include "logbook/qso_conversion.h"
#include "platform/files.h"
#include "platform/thread_signals.h"
#include "platform/worker_count.h"

namespace kelvo {

namespace {

// BeginPack repeats these columns for the packed table, which later takes this table's name. Both
// must list the same columns in the same order, because the inserts give their values by position.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kept(number INTEGER PRIMARY KEY, print INTEGER NOT NULL, "
    "previous INTEGER NOT NULL, fields BLOB NOT NULL)";

// SQLite integers are signed 64-bit while prints are unsigned, so the bits are kept and
// reinterpreted: a print with all bits set is stored as -1 and comes back unchanged through
// Unsigned.
std::int64_t Signed(std::uint64_t v) { return std::bit_cast<std::int64_t>(v); }
std::uint64_t Unsigned(std::int64_t v) { return std::bit_cast<std::uint64_t>(v); }

// Takes print, previous and fields from three adjacent columns starting at `first`: 0 for Entry, 1
// for Cursor::Next, whose query puts the number in front. A blob that does not decode still gives
// an entry, with damaged set.
void ReadRow(sqlite3_stmt* stmt, int first, KeptEntry& entry) {
  entry.print = Unsigned(sqlite3_column_int64(stmt, first));
  entry.previous = Unsigned(sqlite3_column_int64(stmt, first + 1));
  const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, first + 2));
  const int size = sqlite3_column_bytes(stmt, first + 2);
  // The bytes are copied because SQLite's pointer ends with the next step or reset; for an empty
  // blob that pointer is null.
  entry.blob.assign(blob ? blob : "", static_cast<std::size_t>(size));
  entry.damaged = !KeptFields::DecodeInto(entry.blob, entry.fields);
}

std::string NameOfPath(const std::string& path) {
  std::string dir, name;
  SplitPath(path, dir, name);
  return name;
}

}  // namespace

// The contacts of a logbook read in windows of many records as the
// numbers asked for climb (the entries come in the order of numbers): one
// read for thousands of entries, a single one for a lone entry.
class ContactWindow {
 public:
  explicit ContactWindow(const LogBookFile& log) : log_(log), buffer_(kRecords * kQsoRecordSize) {}

  // Contact n's 125 bytes (1 <= n < NextRecordNo), empty when it cannot be
  // read; valid until the next call.
  ConstByteSpan Contact(std::int32_t n) {
    // A number outside the window starts a new one at n, so going backwards works but costs a read
    // each time the window is left.
    if (n < first_ || n >= first_ + count_) {
      first_ = n;
      // Cut at the end of the logbook: with NextRecordNo 5001, asking for contact 5000 reads one
      // record instead of 4096.
      const std::int64_t want =
          std::min<std::int64_t>(kRecords, static_cast<std::int64_t>(log_.NextRecordNo()) - n);
      // The header records come before the contacts, so contact 1 has the record index
      // kHeaderRecords.
      count_ =
          log_.LogFile().ReadMany(static_cast<std::int64_t>(n) + kHeaderRecords - 1, want, buffer_);
      if (count_ <= 0) {
        // An empty window makes the next call read again instead of handing out bytes left from an
        // earlier one.
        count_ = 0;
        return {};
      }
    }
    return ConstByteSpan(buffer_.data() + static_cast<std::size_t>(n - first_) * kQsoRecordSize,
                         kQsoRecordSize);
  }

 private:
  static constexpr std::int64_t kRecords = 4096;
  const LogBookFile& log_;
  std::vector<std::uint8_t> buffer_;
  std::int64_t first_ = 0;
  std::int64_t count_ = 0;
};

std::string KeptFieldStorePath(const std::string& logPath) {
  std::string dir, name;
  SplitPath(logPath, dir, name);
  return ResolvePath(dir, CompanionName(name, kKeptFieldsExtension));
}

KeptFieldStore::~KeptFieldStore() { Close(); }

// Drops uncommitted writes and returns the store to its unopened state; path_ and failure_ stay,
// so the reason for a failed open can still be told. A cursor may outlive this call:
// sqlite3_close_v2 keeps the connection until its last statement is finalized.
void KeptFieldStore::Close() {
  for (sqlite3_stmt** s : {&select_, &put_, &putPacked_, &remove_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_ != nullptr) {
    if (inBatch_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
  }
  db_ = nullptr;
  inBatch_ = false;
  opened_ = false;
  table_ = "kept";
}

// Returns false so that callers can end with `|| Fail(...)`. It must run before Close or any
// further SQL, since the reason comes from the connection's latest error.
bool KeptFieldStore::Fail(const std::string& what) {
  failure_ = path_ + ": " + what;
  if (db_ != nullptr) failure_ += std::string(": ") + sqlite3_errmsg(db_);
  return false;
}

bool KeptFieldStore::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  return Fail(std::string("cannot run ") + sql);
}

// The caller owns the statement and finalizes it; null means failure_ already holds the reason.
sqlite3_stmt* KeptFieldStore::Prepare(const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    Fail(std::string("cannot prepare ") + sql);
    sqlite3_finalize(stmt);
    return nullptr;
  }
  return stmt;
}

bool KeptFieldStore::Connect(int access) {
  // One thread at a time uses a connection: no lock around each call.
  const int flags = access | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
  // A failed open usually still gives a handle, which holds the error text and has to be closed.
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, StepCountingVfs()) != SQLITE_OK) {
    Fail("cannot open the kept fields");
    Close();
    opened_ = false;
    return false;
  }
  // Waits up to five seconds for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  return true;
}

// Ends in one of three states: true with a connection, true with db_ null (there is nothing to
// read, and a write may create the file), or false with failure_ set. The other methods test db_
// to tell the first two apart.
bool KeptFieldStore::OpenFile(const std::string& logPath, Access access) {
  Close();
  failure_.clear();
  access_ = access;
  path_ = KeptFieldStorePath(logPath);
  opened_ = true;
  // SQLite follows a link in the journal's name: a journal that is a link
  // would be written through, wherever it leads.
  struct stat journal {};
  // lstat looks at the link itself rather than its target; a journal that does not exist passes.
  if (access == Access::Write && lstat((path_ + "-journal").c_str(), &journal) == 0 &&
      S_ISLNK(journal.st_mode)) {
    opened_ = false;
    return Fail("its journal " + path_ + "-journal is a link: not written through it");
  }
  if (!FileExists(path_)) return true;
  // Links are not followed: the store is written only in the logbook's
  // own folder. A store is used by one thread at a time (the import's
  // writer takes it over and gives it back), so its connection takes no
  // lock around each call.
  if (!Connect(access == Access::Read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)) return false;
  // A file that is no database (damaged, or another program's) is told
  // here, never read as an empty store; an empty database (a kill as the
  // store was being made) is one.
  if (access == Access::Write ? Exec(kSchema) : Exec("SELECT count(*) FROM sqlite_master")) {
    // Queries on a missing table would fail, so a database without one is let go and the store
    // behaves as one without entries.
    if (access == Access::Read && !TableExists("kept")) {
      Close();
      opened_ = true;
    }
    return true;
  }
  Close();
  opened_ = false;
  return false;
}

bool KeptFieldStore::TableExists(const char* name) {
  sqlite3_stmt* stmt = Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
  if (stmt == nullptr) return false;
  sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
  const bool found = sqlite3_step(stmt) == SQLITE_ROW;
  sqlite3_finalize(stmt);
  return found;
}

bool KeptFieldStore::OpenForReading(const std::string& logPath) {
  return OpenFile(logPath, Access::Read);
}

// Opens a second, read-only connection to the same file, so that another thread can read with a
// connection of its own. It takes over table_, since the other store may be reading the packed
// table, and it does not see what the other has yet to commit.
bool KeptFieldStore::OpenBeside(const KeptFieldStore& other) {
  Close();
  failure_.clear();
  access_ = Access::Read;
  path_ = other.path_;
  table_ = other.table_;
  opened_ = true;
  if (other.db_ == nullptr) return true;
  // Used by one thread at a time: no lock around each call.
  if (!Connect(SQLITE_OPEN_READONLY)) return false;
  // 256 KiB: the inner pages of the table and the leaves of one range.
  if (!Exec("PRAGMA cache_size = -256")) {
    Close();
    opened_ = false;
    return false;
  }
  return true;
}

bool KeptFieldStore::Open(const LogBookFile& log, Access access) {
  if (!OpenFile(log.LogPath(), access)) return false;
  if (!PackPending()) return true;
  if (access == Access::Write) {
    if (SettlePack(log)) return true;
    Close();
    opened_ = false;
    return false;
  }
  // A reader cannot settle the pack, so it just picks the table to read. A tie stays with kept,
  // the same choice SettlePack makes.
  if (Belonging(log, "packed") > Belonging(log, "kept")) table_ = "packed";
  return true;
}

bool KeptFieldStore::Create() {
  if (db_ != nullptr) return true;
  if (access_ != Access::Write) return Fail("opened for reading only");
  const int flags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, StepCountingVfs()) != SQLITE_OK) {
    Fail("cannot create the kept fields");
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, 5000);
  // Pages a pack frees are given back to the file system when it settles.
  // Pages of 16 KiB: a scan of a million entries asks the system for a
  // quarter of the reads that the default 4 KiB take.
  if (!Exec("PRAGMA page_size = 16384") || !Exec("PRAGMA auto_vacuum = INCREMENTAL") ||
      !Exec(kSchema)) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

std::optional<KeptEntry> KeptFieldStore::Entry(std::int32_t n) {
  if (db_ == nullptr) return std::nullopt;
  // Prepared once and reused; Close and SettlePack discard it, as the name in table_ may differ
  // afterwards.
  if (select_ == nullptr) {
    const std::string sql =
        std::string("SELECT print, previous, fields FROM ") + table_ + " WHERE number = ?";
    select_ = Prepare(sql.c_str());
    if (select_ == nullptr) return std::nullopt;
  }
  sqlite3_reset(select_);
  sqlite3_bind_int(select_, 1, n);
  if (sqlite3_step(select_) != SQLITE_ROW) {
    sqlite3_reset(select_);
    return std::nullopt;
  }
  KeptEntry entry;
  entry.number = n;
  ReadRow(select_, 0, entry);
  // A statement left standing on its row would go on holding its read lock on the database.
  sqlite3_reset(select_);
  return entry;
}

// No row, a damaged row and a row of another contact all give nullopt; a caller that must tell
// them apart uses Entry.
std::optional<KeptFields> KeptFieldStore::Read(std::int32_t n, const QsoRecord& rec) {
  std::optional<KeptEntry> entry = Entry(n);
  if (!entry || entry->damaged || !entry->BelongsTo(rec)) return std::nullopt;
  return std::move(entry->fields);
}

// Serves both kept and packed, whose inserts take the same four values. The blob is bound without
// a copy, so it must stay unchanged until the step is done; each call binds all four values anew.
bool KeptFieldStore::PutInto(sqlite3_stmt* stmt, std::int32_t n, std::uint64_t print,
                             std::uint64_t previous, const std::string& blob) {
  sqlite3_reset(stmt);
  sqlite3_bind_int(stmt, 1, n);
  sqlite3_bind_int64(stmt, 2, Signed(print));
  sqlite3_bind_int64(stmt, 3, Signed(previous));
  sqlite3_bind_blob(stmt, 4, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE || Fail("cannot write the kept fields");
}

// A contact with no fields has no row rather than an empty one, so clearing the fields deletes
// what was stored and does not create a file.
bool KeptFieldStore::Put(std::int32_t n, const QsoRecord& rec, const KeptFields& fields) {
  if (fields.Empty()) return Remove(n);
  blob_ = fields.Encode();
  return PutStored(n, ContactPrint(rec), blob_);
}

bool KeptFieldStore::PutStored(std::int32_t n, std::uint64_t print, const std::string& blob) {
  if (!Create()) return false;
  // The transaction asked for by Begin starts here, at the first write. IMMEDIATE takes the write
  // lock at once, so waiting for another writer happens before any row of the batch is written.
  if (wantBatch_ && !inBatch_) {
    if (!Exec("BEGIN IMMEDIATE")) return false;
    inBatch_ = true;
  }
  if (put_ == nullptr &&
      (put_ = Prepare("INSERT OR REPLACE INTO kept VALUES (?, ?, ?, ?)")) == nullptr)
    return false;
  // A previous print of 0 stands for none: a freshly written row fits its own contact alone.
  return PutInto(put_, n, print, 0, blob);
}

bool KeptFieldStore::Remove(std::int32_t n) {
  if (db_ == nullptr) return true;
  // With no row there is nothing to write, so this succeeds even on a store opened for reading.
  if (!Entry(n)) return true;
  if (access_ != Access::Write) return Fail("opened for reading only");
  if (remove_ == nullptr && (remove_ = Prepare("DELETE FROM kept WHERE number = ?")) == nullptr)
    return false;
  sqlite3_reset(remove_);
  sqlite3_bind_int(remove_, 1, n);
  const int rc = sqlite3_step(remove_);
  sqlite3_reset(remove_);
  return rc == SQLITE_DONE || Fail("cannot remove kept fields");
}

// Carries a row over an edit of its contact. If the print goes from A to B, the row gets print B
// and previous A, so it fits whether the logbook holds the contact before or after the edit.
bool KeptFieldStore::Follow(std::int32_t n, const QsoRecord& before, const QsoRecord& after) {
  std::optional<KeptEntry> entry = Entry(n);
  // A row that does not fit the contact as it was is left alone; moving its print would hand
  // another contact's fields to this one.
  if (!entry || !entry->BelongsTo(before)) return true;
  const std::uint64_t from = ContactPrint(before), to = ContactPrint(after);
  if (entry->print == to && entry->previous == from) return true;
  // An edit that leaves the print as it was needs no write, unless the row fits through its
  // previous print. With print B and previous A, an unchanged contact A goes on to the update,
  // which makes A the current print.
  if (from == to && entry->print == to) return true;
  sqlite3_stmt* update = Prepare("UPDATE kept SET print = ?, previous = ? WHERE number = ?");
  if (update == nullptr) return false;
  sqlite3_bind_int64(update, 1, Signed(to));
  sqlite3_bind_int64(update, 2, Signed(from));
  sqlite3_bind_int(update, 3, n);
  const int rc = sqlite3_step(update);
  sqlite3_finalize(update);
  return rc == SQLITE_DONE || Fail("cannot write the kept fields");
}

// Just notes the wish for a batch; PutStored begins the transaction, so a batch without writes
// neither creates the file nor takes a lock.
bool KeptFieldStore::Begin() {
  wantBatch_ = true;
  return true;
}

bool KeptFieldStore::Commit() {
  wantBatch_ = false;
  if (!inBatch_) return true;
  inBatch_ = false;
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  // The reason is recorded before the rollback replaces it. The rollback is needed because a
  // failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
  Fail("cannot write the kept fields");
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

void KeptFieldStore::Rollback() {
  wantBatch_ = false;
  if (!inBatch_) return;
  inBatch_ = false;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

KeptFieldStore::Cursor::~Cursor() { sqlite3_finalize(stmt_); }

// The source gives up its statement, so it is finalized once.
KeptFieldStore::Cursor::Cursor(Cursor&& other) noexcept : stmt_(other.stmt_) {
  other.stmt_ = nullptr;
}

// False means the end of the rows, a failed step or a cursor without a statement alike.
bool KeptFieldStore::Cursor::Next(KeptEntry& entry) {
  if (stmt_ == nullptr || sqlite3_step(stmt_) != SQLITE_ROW) return false;
  entry.number = sqlite3_column_int(stmt_, 0);
  ReadRow(stmt_, 1, entry);
  return true;
}

// Skips the decoding: entry.fields and entry.damaged keep whatever they held before. The view
// points into SQLite's memory and ends with the next step, a Restart or the cursor itself.
bool KeptFieldStore::Cursor::NextStored(KeptEntry& entry, std::string_view& blob) {
  if (stmt_ == nullptr || sqlite3_step(stmt_) != SQLITE_ROW) return false;
  entry.number = sqlite3_column_int(stmt_, 0);
  entry.print = Unsigned(sqlite3_column_int64(stmt_, 1));
  entry.previous = Unsigned(sqlite3_column_int64(stmt_, 2));
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, 3));
  blob = std::string_view(bytes ? bytes : "",
                          static_cast<std::size_t>(sqlite3_column_bytes(stmt_, 3)));
  return true;
}

KeptFieldStore::Cursor KeptFieldStore::Entries() {
  if (db_ == nullptr) return Cursor(nullptr);
  const std::string sql =
      std::string("SELECT number, print, previous, fields FROM ") + table_ + " ORDER BY number";
  return Cursor(Prepare(sql.c_str()));
}

// Both ends are included. Restart can bind the same statement to another range without preparing
// it again.
KeptFieldStore::Cursor KeptFieldStore::Entries(std::int32_t first, std::int32_t last) {
  if (db_ == nullptr) return Cursor(nullptr);
  const std::string sql = std::string("SELECT number, print, previous, fields FROM ") + table_ +
                          " WHERE number BETWEEN ? AND ? ORDER BY number";
  Cursor cursor(Prepare(sql.c_str()));
  cursor.Restart(first, last);
  return cursor;
}

void KeptFieldStore::Cursor::Restart(std::int32_t first, std::int32_t last) {
  if (stmt_ == nullptr) return;
  // SQLite refuses to bind values to a statement that has been stepped and not reset.
  sqlite3_reset(stmt_);
  sqlite3_bind_int(stmt_, 1, first);
  sqlite3_bind_int(stmt_, 2, last);
}

// The packed table is itself the mark of an unsettled pack. It is created and filled in one
// transaction, so a pack interrupted before EndPack leaves no such table.
bool KeptFieldStore::PackPending() { return db_ != nullptr && TableExists("packed"); }

// Starts its transaction directly, without Begin, and sets inBatch_ so that EndPack can commit it
// and AbandonPack or Close can roll it back. Any packed table left over is dropped first.
bool KeptFieldStore::BeginPack() {
  if (db_ == nullptr) return true;
  if (!Exec("BEGIN IMMEDIATE")) return false;
  inBatch_ = true;
  return Exec("DROP TABLE IF EXISTS packed") &&
         Exec(
             "CREATE TABLE packed(number INTEGER PRIMARY KEY, print INTEGER NOT NULL, "
             "previous INTEGER NOT NULL, fields BLOB NOT NULL)");
}

// Stores the entry under its new number with a print taken from the record as packed, and no
// previous one. The kept table is not touched, so the old numbering remains available. The entry
// must have been decoded, since its fields decide whether it is written at all.
bool KeptFieldStore::AddPacked(std::int32_t newNumber, const QsoRecord& rec,
                               const KeptEntry& entry) {
  if (db_ == nullptr || entry.fields.Empty()) return true;
  if (putPacked_ == nullptr &&
      (putPacked_ = Prepare("INSERT OR REPLACE INTO packed VALUES (?, ?, ?, ?)")) == nullptr)
    return false;
  return PutInto(putPacked_, newNumber, ContactPrint(rec), 0, entry.blob);
}

// After the commit both numberings are on disk, so the rows can be matched whether or not the
// packed logbook takes the old one's place. SettlePack decides between them later.
bool KeptFieldStore::EndPack() {
  sqlite3_finalize(putPacked_);
  putPacked_ = nullptr;
  if (db_ == nullptr) return true;
  return Commit();
}

void KeptFieldStore::AbandonPack() {
  sqlite3_finalize(putPacked_);
  putPacked_ = nullptr;
  if (db_ == nullptr) return;
  Rollback();
  // The rollback undoes a pack still in progress; this drop removes one that EndPack had already
  // committed.
  sqlite3_exec(db_, "DROP TABLE IF EXISTS packed", nullptr, nullptr, nullptr);
}

// Counts the rows of a table that fit this logbook. The fields are not selected, as the prints are
// enough; numbers outside the logbook and contacts that cannot be read count as not fitting.
std::int64_t KeptFieldStore::Belonging(const LogBookFile& log, const char* table) {
  const std::string sql =
      std::string("SELECT number, print, previous FROM ") + table + " ORDER BY number";
  sqlite3_stmt* stmt = Prepare(sql.c_str());
  if (stmt == nullptr) return 0;
  std::int64_t belonging = 0;
  QsoBytes raw{};
  QsoRecord rec;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    KeptEntry entry;
    entry.number = sqlite3_column_int(stmt, 0);
    entry.print = Unsigned(sqlite3_column_int64(stmt, 1));
    entry.previous = Unsigned(sqlite3_column_int64(stmt, 2));
    if (entry.number < 1 || entry.number >= log.NextRecordNo()) continue;
    if (!log.ReadRawQso(raw, entry.number)) continue;
    DecodeQsoRecord(raw, rec);
    if (entry.BelongsTo(rec)) ++belonging;
  }
  sqlite3_finalize(stmt);
  return belonging;
}

// Decides by the logbook itself which numbering holds. Say entries stand on contacts 1, 5 and 9
// and the pack removed contact 2, so packed has 1, 4 and 8. With the old logbook still in place,
// kept fits three times and packed normally once, so packed goes; with the packed logbook it is
// the reverse, and packed becomes kept.
bool KeptFieldStore::SettlePack(const LogBookFile& log) {
  if (!PackPending()) return true;
  // These statements name tables that are about to be dropped or renamed.
  for (sqlite3_stmt** s : {&select_, &put_, &putPacked_, &remove_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (Belonging(log, "packed") <= Belonging(log, "kept"))
    return Exec("DROP TABLE packed") && Exec("PRAGMA incremental_vacuum");
  // The pack replaced the logbook: its numbering is the logbook's now.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  if (Exec("DROP TABLE kept") && Exec("ALTER TABLE packed RENAME TO kept") && Exec("COMMIT"))
    return Exec("PRAGMA incremental_vacuum");
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

void FollowEdit(const LogBookFile& log, std::int32_t n, const QsoRecord& before,
                const EntryForm& after) {
  // A contact at NextRecordNo is still new and has no row to follow; without a store file there is
  // nothing to do either.
  if (n < 1 || n >= log.NextRecordNo() || !FileExists(KeptFieldStorePath(log.LogPath()))) return;
  QsoRecord rec;
  std::string remark;
  FormToRecord(after, rec, remark);
  // Edits that leave the print alone end here, without opening the database.
  if (ContactPrint(rec) == ContactPrint(before)) return;
  KeptFieldStore store;
  // Opening for writing also settles a pending pack, so the row is looked up in the logbook's
  // numbering. If following fails, the row keeps its old print and is not used for the edited
  // contact.
  if (store.Open(log, KeptFieldStore::Access::Write)) (void)store.Follow(n, before, rec);
}

namespace {

constexpr const char* kEntryCheck = "kelvo_check_entry";

}  // namespace

// Prepares a query run for its side effect: the function is called for each row in the range and
// returns 0, so no row is counted and a single result row comes back. The context pointer must
// stay valid until ForgetEntryCheck.
sqlite3_stmt* KeptFieldStore::PrepareEntryCheck(void (*check)(sqlite3_context*, int,
                                                              sqlite3_value**),
                                                void* context) {
  if (db_ == nullptr) return nullptr;
  // DIRECTONLY keeps views and triggers inside the database file from calling the function.
  if (sqlite3_create_function_v2(db_, kEntryCheck, 4, SQLITE_UTF8 | SQLITE_DIRECTONLY, context,
                                 check, nullptr, nullptr, nullptr) != SQLITE_OK)
    return nullptr;
  const std::string sql = std::string("SELECT count(*) FROM ") + table_ +
                          " WHERE number BETWEEN ? AND ? AND " + kEntryCheck +
                          "(number, print, previous, fields)";
  return Prepare(sql.c_str());
}

void KeptFieldStore::ForgetEntryCheck() {
  if (db_ != nullptr)
    sqlite3_create_function_v2(db_, kEntryCheck, 4, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                               nullptr);
}

KeptEntryCheck::KeptEntryCheck(const LogBookFile& log, KeptFieldStore& store)
    : log_(log), store_(store), name_(NameOfPath(store.Path())) {}

KeptEntryCheck::~KeptEntryCheck() {
  if (!prepared_) return;
  // The statement goes before the function it calls, because SQLite will not remove a function
  // while a statement using it is running.
  sqlite3_finalize(scan_);
  store_.ForgetEntryCheck();
}

// Begins a run over the numbers first to last, both included. `out` is kept by pointer and must
// live until Finish. The range is 64-bit because a stored number can be any SQLite integer.
void KeptEntryCheck::Start(std::int64_t first, std::int64_t last, KeptCheckLines& out) {
  // One statement for all the runs, bound again for each part.
  if (!prepared_) {
    scan_ = store_.PrepareEntryCheck(&KeptEntryCheck::CheckEntry, this);
    prepared_ = true;
  }
  out_ = &out;
  next_ = first;
  last_ = last;
  ended_ = scan_ == nullptr || first > last;
}

// Lets a caller that is reading the logbook anyway lend its records: `contacts` holds whole
// records starting with contact `from`. The entries up to upTo that the run has not visited yet
// are then checked without reading those contacts again.
void KeptEntryCheck::CheckUpTo(std::int64_t upTo, std::int32_t from, ConstByteSpan contacts) {
  Scan(upTo, from, contacts);
}

void KeptEntryCheck::Finish() {
  // With no records lent, the remaining entries take their contacts through the window.
  Scan(INT64_MAX, 1, {});
  out_->read = true;
}

// Each call goes on where the last one stopped. After Start(1, 10000), a call up to 4096 checks 1
// to 4096 and sets next_ to 4097; a call up to 4000 then does nothing, and Finish checks 4097 to
// 10000.
void KeptEntryCheck::Scan(std::int64_t upTo, std::int32_t from, ConstByteSpan contacts) {
  if (ended_ || upTo < next_) return;
  const std::int64_t to = std::min(upTo, last_);
  from_ = from;
  contacts_ = contacts;
  sqlite3_reset(scan_);
  sqlite3_bind_int64(scan_, 1, next_);
  sqlite3_bind_int64(scan_, 2, to);
  int rc;
  while ((rc = sqlite3_step(scan_)) == SQLITE_ROW) {
  }
  sqlite3_reset(scan_);
  // A scan that fails ends the run there, as a cursor's would.
  ended_ = rc != SQLITE_DONE || to == last_;
  // Not advanced at the end of the run, where `to` may be INT64_MAX and adding 1 would overflow.
  if (!ended_) next_ = to + 1;
  // The records belong to the caller and may be gone after this call.
  contacts_ = {};
}

// SQLite's scan calls this with each entry's number, prints and stored
// form: no row is handed back, which takes a fifth less time than
// stepping through the rows.
void KeptEntryCheck::CheckEntry(sqlite3_context* context, int, sqlite3_value** values) {
  auto* self = static_cast<KeptEntryCheck*>(sqlite3_user_data(context));
  try {
    const auto* bytes = static_cast<const char*>(sqlite3_value_blob(values[3]));
    const std::string_view fields(bytes ? bytes : "",
                                  static_cast<std::size_t>(sqlite3_value_bytes(values[3])));
    self->CheckRow(sqlite3_value_int64(values[0]), Unsigned(sqlite3_value_int64(values[1])),
                   Unsigned(sqlite3_value_int64(values[2])), fields);
    sqlite3_result_int(context, 0);
  } catch (...) {  // nothing is thrown through SQLite
    // The error stops the statement, and Scan then ends the run.
    sqlite3_result_error_nomem(context);
  }
}

// Compares one row with its contact. A row can give two lines, one for fields that cannot be read
// and one for a print that does not fit.
void KeptEntryCheck::CheckRow(std::int64_t stored, std::uint64_t entryPrint, std::uint64_t previous,
                              std::string_view fields) {
  // The number as the store's other readers take it (sqlite3_column_int):
  // its low 32 bits.
  const auto number = static_cast<std::int32_t>(stored);
  auto who = [&] { return name_ + ": the kept fields of contact " + std::to_string(number); };
  if (number < 1 || number >= log_.NextRecordNo()) {
    out_->Add(KeptCheckLines::kBeyond, who() + ", which the logbook does not hold");
    return;
  }
  if (!KeptFields::WellFormed(fields))
    out_->Add(KeptCheckLines::kDamaged, who() + " cannot be read");
  ConstByteSpan raw;
  // For a number below from_ this wraps to a huge offset, which is why the next line tests the
  // number first. With from_ 4097, contact 4100 lies at 3 * 125 = 375.
  const std::size_t at = static_cast<std::size_t>(number - from_) * kQsoRecordSize;
  if (number >= from_ && at < contacts_.size()) {
    raw = contacts_.subspan(at, kQsoRecordSize);
  } else {
    // Made on first need, as its buffer takes 4096 * 125 = 512000 bytes.
    if (!window_) window_ = std::make_unique<ContactWindow>(log_);
    raw = window_->Contact(number);
    // A contact that cannot be read cannot be compared, so it adds no line here.
    if (raw.empty()) return;
  }
  const std::uint64_t print = ContactPrint(raw);
  // The previous print counts unless it is 0, so a row that Follow moved ahead of the logbook is
  // not reported.
  if (print != entryPrint && (previous == 0 || print != previous))
    out_->Add(KeptCheckLines::kForeign,
              who() +
                  " belong to another contact (its call, date or time differ): they are "
                  "not used");
}

// Merges the runs' lines under one limit per kind. It expects each run to hold its first perKind
// lines of a kind and the full count, with the runs in the order their lines should appear.
void JoinKeptCheckLines(const std::vector<KeptCheckLines>& runs, int perKind,
                        std::vector<std::string>& problems) {
  struct Kind {
    std::vector<std::string>& lines;
    int limit;
    int count = 0;
    void Add(const std::string& text) {
      if (++count <= limit) lines.push_back(text);
    }
    // The closing line is written when the function returns, in reverse order of declaration:
    // damaged, foreign, beyond.
    ~Kind() {
      if (count > limit)
        lines.push_back("... and " + std::to_string(count - limit) + " more like it");
    }
  };
  Kind beyond{problems, perKind}, foreign{problems, perKind}, damaged{problems, perKind};
  // Indexed by line.kind and in step with run.counts, so the order must follow the values of the
  // kinds in KeptCheckLines.
  Kind* kinds[] = {&beyond, &foreign, &damaged};
  // With perKind 5, a run with 8 foreign entries adds its 5 lines and raises the count to 8; a
  // second run with 3 brings it to 11 without a line, and the end reads "... and 6 more like it".
  for (const KeptCheckLines& run : runs) {
    for (const KeptCheckLines::Line& line : run.lines) kinds[line.kind]->Add(line.text);
    // Lines beyond a run's first few are beyond the first few of all.
    for (int k = 0; k < 3; ++k) kinds[k]->count += run.counts[k] - std::min(run.counts[k], perKind);
  }
}

void NoteUnsettledPack(KeptFieldStore& store, std::vector<std::string>& notes) {
  if (store.PackPending())
    notes.push_back(NameOfPath(store.Path()) +
                    " holds the kept fields of an interrupted pack in two numberings; the "
                    "next open for writing keeps those of the logbook");
}

void CheckKeptFields(const LogBookFile& log, std::vector<std::string>& problems,
                     std::vector<std::string>& notes, int perKind) {
  KeptFieldStore store;
  if (!store.Open(log, KeptFieldStore::Access::Read)) {
    problems.push_back(store.Failure());
    return;
  }
  if (!store.Exists()) return;
  // Every number in one run, each contact read from the logbook.
  std::vector<KeptCheckLines> lines(1, KeptCheckLines(perKind));
  // Declared after the store, so it is destroyed first; its destructor still uses the store's
  // connection.
  KeptEntryCheck check(log, store);
  // The full 64-bit range also reaches rows numbered 0 or below, which are reported as beyond the
  // logbook.
  check.Start(INT64_MIN, INT64_MAX, lines[0]);
  check.Finish();
  JoinKeptCheckLines(lines, perKind, problems);
  NoteUnsettledPack(store, notes);
}

}  // namespace kelvo
