#include "extras/kept_field_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <bit>

#include "extras/step_counting_vfs.h"
#include "logbook/logbook_names.h"
#include "logbook/qso_conversion.h"
#include "platform/files.h"

namespace kelvo {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kept(number INTEGER PRIMARY KEY, print INTEGER NOT NULL, "
    "previous INTEGER NOT NULL, fields BLOB NOT NULL)";

std::int64_t Signed(std::uint64_t v) { return std::bit_cast<std::int64_t>(v); }
std::uint64_t Unsigned(std::int64_t v) { return std::bit_cast<std::uint64_t>(v); }

void ReadRow(sqlite3_stmt* stmt, int first, KeptEntry& entry) {
  entry.print = Unsigned(sqlite3_column_int64(stmt, first));
  entry.previous = Unsigned(sqlite3_column_int64(stmt, first + 1));
  const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, first + 2));
  const int size = sqlite3_column_bytes(stmt, first + 2);
  entry.blob.assign(blob ? blob : "", static_cast<std::size_t>(size));
  entry.damaged = !KeptFields::DecodeInto(entry.blob, entry.fields);
}

std::string NameOfPath(const std::string& path) {
  std::string dir, name;
  SplitPath(path, dir, name);
  return name;
}

}  // namespace

std::string KeptFieldStorePath(const std::string& logPath) {
  std::string dir, name;
  SplitPath(logPath, dir, name);
  return ResolvePath(dir, CompanionName(name, kKeptFieldsExtension));
}

KeptFieldStore::~KeptFieldStore() { Close(); }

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

bool KeptFieldStore::Fail(const std::string& what) {
  failure_ = path_ + ": " + what;
  if (db_ != nullptr) failure_ += std::string(": ") + sqlite3_errmsg(db_);
  return false;
}

bool KeptFieldStore::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  return Fail(std::string("cannot run ") + sql);
}

sqlite3_stmt* KeptFieldStore::Prepare(const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    Fail(std::string("cannot prepare ") + sql);
    sqlite3_finalize(stmt);
    return nullptr;
  }
  return stmt;
}

bool KeptFieldStore::OpenFile(const std::string& logPath, Access access) {
  Close();
  failure_.clear();
  access_ = access;
  path_ = KeptFieldStorePath(logPath);
  opened_ = true;
  // SQLite follows a link in the journal's name: a journal that is a link
  // would be written through, wherever it leads.
  struct stat journal {};
  if (access == Access::Write && lstat((path_ + "-journal").c_str(), &journal) == 0 &&
      S_ISLNK(journal.st_mode)) {
    opened_ = false;
    return Fail("its journal " + path_ + "-journal is a link: not written through it");
  }
  if (!FileExists(path_)) return true;
  // Links are not followed: the store is written only in the logbook's
  // own folder.
  const int flags = (access == Access::Read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                    SQLITE_OPEN_NOFOLLOW;
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, StepCountingVfs()) != SQLITE_OK) {
    Fail("cannot open the kept fields");
    Close();
    opened_ = false;
    return false;
  }
  sqlite3_busy_timeout(db_, 5000);
  // A file that is no database (damaged, or another program's) is told
  // here, never read as an empty store; an empty database (a kill as the
  // store was being made) is one.
  if (access == Access::Write ? Exec(kSchema) : Exec("SELECT count(*) FROM sqlite_master")) {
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

bool KeptFieldStore::OpenBeside(const KeptFieldStore& other) {
  Close();
  failure_.clear();
  access_ = Access::Read;
  path_ = other.path_;
  table_ = other.table_;
  opened_ = true;
  if (other.db_ == nullptr) return true;
  // Used by one thread at a time: no lock around each call.
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, StepCountingVfs()) != SQLITE_OK) {
    Fail("cannot open the kept fields");
    Close();
    opened_ = false;
    return false;
  }
  sqlite3_busy_timeout(db_, 5000);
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
  if (Belonging(log, "packed") > Belonging(log, "kept")) table_ = "packed";
  return true;
}

bool KeptFieldStore::Create() {
  if (db_ != nullptr) return true;
  if (access_ != Access::Write) return Fail("opened for reading only");
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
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
  sqlite3_reset(select_);
  return entry;
}

std::optional<KeptFields> KeptFieldStore::Read(std::int32_t n, const QsoRecord& rec) {
  std::optional<KeptEntry> entry = Entry(n);
  if (!entry || entry->damaged || !entry->BelongsTo(rec)) return std::nullopt;
  return std::move(entry->fields);
}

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

bool KeptFieldStore::Put(std::int32_t n, const QsoRecord& rec, const KeptFields& fields) {
  if (fields.Empty()) return Remove(n);
  blob_ = fields.Encode();
  return PutStored(n, ContactPrint(rec), blob_);
}

bool KeptFieldStore::PutStored(std::int32_t n, std::uint64_t print, const std::string& blob) {
  if (!Create()) return false;
  if (wantBatch_ && !inBatch_) {
    if (!Exec("BEGIN IMMEDIATE")) return false;
    inBatch_ = true;
  }
  if (put_ == nullptr &&
      (put_ = Prepare("INSERT OR REPLACE INTO kept VALUES (?, ?, ?, ?)")) == nullptr)
    return false;
  return PutInto(put_, n, print, 0, blob);
}

bool KeptFieldStore::Remove(std::int32_t n) {
  if (db_ == nullptr) return true;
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

bool KeptFieldStore::Follow(std::int32_t n, const QsoRecord& before, const QsoRecord& after) {
  std::optional<KeptEntry> entry = Entry(n);
  if (!entry || !entry->BelongsTo(before)) return true;
  const std::uint64_t from = ContactPrint(before), to = ContactPrint(after);
  if (entry->print == to && entry->previous == from) return true;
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

bool KeptFieldStore::Begin() {
  wantBatch_ = true;
  return true;
}

bool KeptFieldStore::Commit() {
  wantBatch_ = false;
  if (!inBatch_) return true;
  inBatch_ = false;
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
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

KeptFieldStore::Cursor::Cursor(Cursor&& other) noexcept : stmt_(other.stmt_) {
  other.stmt_ = nullptr;
}

bool KeptFieldStore::Cursor::Next(KeptEntry& entry) {
  if (stmt_ == nullptr || sqlite3_step(stmt_) != SQLITE_ROW) return false;
  entry.number = sqlite3_column_int(stmt_, 0);
  ReadRow(stmt_, 1, entry);
  return true;
}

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
  sqlite3_reset(stmt_);
  sqlite3_bind_int(stmt_, 1, first);
  sqlite3_bind_int(stmt_, 2, last);
}

bool KeptFieldStore::PackPending() { return db_ != nullptr && TableExists("packed"); }

bool KeptFieldStore::BeginPack() {
  if (db_ == nullptr) return true;
  if (!Exec("BEGIN IMMEDIATE")) return false;
  inBatch_ = true;
  return Exec("DROP TABLE IF EXISTS packed") &&
         Exec(
             "CREATE TABLE packed(number INTEGER PRIMARY KEY, print INTEGER NOT NULL, "
             "previous INTEGER NOT NULL, fields BLOB NOT NULL)");
}

bool KeptFieldStore::AddPacked(std::int32_t newNumber, const QsoRecord& rec,
                               const KeptEntry& entry) {
  if (db_ == nullptr || entry.fields.Empty()) return true;
  if (putPacked_ == nullptr &&
      (putPacked_ = Prepare("INSERT OR REPLACE INTO packed VALUES (?, ?, ?, ?)")) == nullptr)
    return false;
  return PutInto(putPacked_, newNumber, ContactPrint(rec), 0, entry.blob);
}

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
  sqlite3_exec(db_, "DROP TABLE IF EXISTS packed", nullptr, nullptr, nullptr);
}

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

bool KeptFieldStore::SettlePack(const LogBookFile& log) {
  if (!PackPending()) return true;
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
  if (n < 1 || n >= log.NextRecordNo() || !FileExists(KeptFieldStorePath(log.LogPath()))) return;
  QsoRecord rec;
  std::string remark;
  FormToRecord(after, rec, remark);
  if (ContactPrint(rec) == ContactPrint(before)) return;
  KeptFieldStore store;
  if (store.Open(log, KeptFieldStore::Access::Write)) (void)store.Follow(n, before, rec);
}

void CheckKeptFields(const LogBookFile& log, std::vector<std::string>& problems,
                     std::vector<std::string>& notes, int perKind) {
  KeptFieldStore store;
  if (!store.Open(log, KeptFieldStore::Access::Read)) {
    problems.push_back(store.Failure());
    return;
  }
  if (!store.Exists()) return;
  const std::string name = NameOfPath(store.Path());
  struct Kind {
    std::vector<std::string>& lines;
    int limit;
    int count = 0;
    void Add(const std::string& text) {
      if (++count <= limit) lines.push_back(text);
    }
    ~Kind() {
      if (count > limit)
        lines.push_back("... and " + std::to_string(count - limit) + " more like it");
    }
  };
  Kind beyond{problems, perKind}, foreign{problems, perKind}, damaged{problems, perKind};
  KeptFieldStore::Cursor cursor = store.Entries();
  KeptEntry entry;
  QsoBytes raw{};
  QsoRecord rec;
  while (cursor.Next(entry)) {
    const std::string who = name + ": the kept fields of contact " + std::to_string(entry.number);
    if (entry.number < 1 || entry.number >= log.NextRecordNo()) {
      beyond.Add(who + ", which the logbook does not hold");
      continue;
    }
    if (entry.damaged) damaged.Add(who + " cannot be read");
    if (!log.ReadRawQso(raw, entry.number)) continue;
    DecodeQsoRecord(raw, rec);
    if (!entry.BelongsTo(rec))
      foreign.Add(who +
                  " belong to another contact (its call, date or time differ): they are "
                  "not used");
  }
  if (store.PackPending())
    notes.push_back(name +
                    " holds the kept fields of an interrupted pack in two numberings; the "
                    "next open for writing keeps those of the logbook");
}

}  // namespace kelvo
