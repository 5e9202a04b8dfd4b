// The store of kept fields beside a logbook: an SQLite database (the
// logbook's name with the extension "FLD") holding, per contact number
// that has kept fields, the contact's print (ContactPrint), the print it
// had before its last edit, and the fields. A contact without kept fields
// has no row, and a logbook none of whose contacts has any has no file: it
// costs nothing. An entry is taken only while its print agrees with the
// contact of its number, so an entry left by a crash between the store's
// write and the logbook's never reaches another contact; the logbook files
// keep their layout and never depend on this one.
//
// Who writes what (each a caller of this class):
// - a new contact with kept fields: Put before the logbook's StoreQso;
// - an edit of a stored contact: Follow before StoreQso (the entry then
//   belongs to the contact before and after the edit, so a crash between
//   the two loses nothing);
// - pack: BeginPack, AddPacked per contact in the new numbering, EndPack
//   before the logbook's files are replaced, then SettlePack once the
//   packed logbook is open; an open after a crash settles it (Open);
// - merge and import: Put inside Begin / Commit, committed before the
//   logbook's sync.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "extras/kept_fields.h"
#include "logbook/logbook_file.h"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

namespace kelvo {

inline constexpr const char* kKeptFieldsExtension = "FLD";

// The store's file beside the logbook at `logPath` (the name resolved
// without regard to case, as the other companions are).
std::string KeptFieldStorePath(const std::string& logPath);

// One row of the store.
struct KeptEntry {
  std::int32_t number = 0;
  std::uint64_t print = 0;
  std::uint64_t previous = 0;  // the print before the last edit, 0 for none
  KeptFields fields;
  std::string blob;      // the fields as stored
  bool damaged = false;  // the fields could not be read
  bool BelongsTo(const QsoRecord& rec) const {
    const std::uint64_t p = ContactPrint(rec);
    return p == print || (previous != 0 && p == previous);
  }
};

class KeptFieldStore {
 public:
  enum class Access {
    Read,   // never creates or changes the file
    Write,  // the file is made with the first entry put in it
  };

  KeptFieldStore() = default;
  ~KeptFieldStore();
  KeptFieldStore(const KeptFieldStore&) = delete;
  KeptFieldStore& operator=(const KeptFieldStore&) = delete;

  // Opens the store of the logbook `log` (open). A missing file is no
  // failure: the store is then empty (and made by the first Put when
  // writing). With Access::Write a pack left unsettled by a crash is
  // settled (SettlePack); reading only, the entries of the numbering that
  // fits the logbook are read. False when the file is there but cannot be
  // opened (Failure says why).
  [[nodiscard]] bool Open(const LogBookFile& log, Access access);
  // Reads the store of the logbook file `logPath`, which is not open (the
  // second logbook of a merge): an unsettled pack's entries are not read,
  // and entries of the present numbering count only where they belong to
  // their contacts, as always.
  [[nodiscard]] bool OpenForReading(const std::string& logPath);
  // A second reader of the store `other` opened for reading: the same
  // file and the same entries (a pack's, when `other` reads those), on a
  // connection of its own for another thread, used by one thread at a
  // time (it takes no lock of its own). Its page cache is small, as it
  // serves ranges read once.
  [[nodiscard]] bool OpenBeside(const KeptFieldStore& other);
  void Close();
  bool IsOpen() const { return opened_; }
  bool Exists() const { return db_ != nullptr; }
  const std::string& Failure() const { return failure_; }
  const std::string& Path() const { return path_; }

  // Contact n's kept fields, when it has an entry that belongs to `rec`.
  std::optional<KeptFields> Read(std::int32_t n, const QsoRecord& rec);
  // The entry of contact n whatever contact it belongs to.
  std::optional<KeptEntry> Entry(std::int32_t n);
  // Contact n (as `rec`) gets `fields`; empty fields remove its entry.
  [[nodiscard]] bool Put(std::int32_t n, const QsoRecord& rec, const KeptFields& fields);
  // The same for fields already in their stored form (KeptFields::Encode,
  // not empty) with the contact's print (ContactPrint).
  [[nodiscard]] bool PutStored(std::int32_t n, std::uint64_t print, const std::string& blob);
  [[nodiscard]] bool Remove(std::int32_t n);
  // Before contact n, stored as `before`, is stored as `after`: an entry
  // that belongs to `before` then belongs to both. True when there was
  // nothing to follow.
  [[nodiscard]] bool Follow(std::int32_t n, const QsoRecord& before, const QsoRecord& after);

  // A batch: the Puts between Begin and Commit reach the disk together at
  // Commit (each Put on its own is synced by itself otherwise).
  [[nodiscard]] bool Begin();
  [[nodiscard]] bool Commit();
  void Rollback();

  // Every entry in the order of contact numbers.
  class Cursor {
   public:
    ~Cursor();
    Cursor(Cursor&&) noexcept;
    Cursor(const Cursor&) = delete;
    // The next entry; false at the end.
    bool Next(KeptEntry& entry);
    // The next entry without its fields decoded: `blob` (the stored form)
    // stays valid until the next call.
    bool NextStored(KeptEntry& entry, std::string_view& blob);
    // A cursor of Entries(first, last) reads contacts first .. last next.
    void Restart(std::int32_t first, std::int32_t last);

   private:
    friend class KeptFieldStore;
    explicit Cursor(sqlite3_stmt* stmt) : stmt_(stmt) {}
    sqlite3_stmt* stmt_ = nullptr;
  };
  Cursor Entries();
  // The entries of contacts first .. last, in the order of their numbers.
  Cursor Entries(std::int32_t first, std::int32_t last);

  // Pack: the entries of the packed logbook, numbered as in it, kept
  // beside the present ones until SettlePack.
  [[nodiscard]] bool BeginPack();
  [[nodiscard]] bool AddPacked(std::int32_t newNumber, const QsoRecord& rec,
                               const KeptEntry& entry);
  [[nodiscard]] bool EndPack();
  void AbandonPack();
  // Takes the packed entries when more of them belong to the logbook's
  // contacts than of the present ones (the pack replaced the logbook),
  // else drops them (it did not). True when there was nothing to settle
  // or it was settled.
  [[nodiscard]] bool SettlePack(const LogBookFile& log);
  // True when a pack's entries wait to be settled.
  bool PackPending();

 private:
  // Opens the connection to path_ with SQLITE_OPEN_READONLY or _READWRITE;
  // false, told and closed when it cannot.
  bool Connect(int access);
  bool OpenFile(const std::string& logPath, Access access);
  bool TableExists(const char* name);
  bool Create();
  bool Exec(const char* sql);
  bool Fail(const std::string& what);
  sqlite3_stmt* Prepare(const char* sql);
  // For KeptEntryCheck: the statement whose scan of the entries numbered
  // ?1 .. ?2 hands each, in the order of their numbers, to `check` (with
  // `context`); nullptr when there is none to read.
  friend class KeptEntryCheck;
  sqlite3_stmt* PrepareEntryCheck(void (*check)(sqlite3_context*, int, sqlite3_value**),
                                  void* context);
  void ForgetEntryCheck();
  bool PutInto(sqlite3_stmt* stmt, std::int32_t n, std::uint64_t print, std::uint64_t previous,
               const std::string& blob);
  // How many entries of `table` belong to the logbook's contacts.
  std::int64_t Belonging(const LogBookFile& log, const char* table);

  sqlite3* db_ = nullptr;
  std::string path_;
  std::string failure_;
  Access access_ = Access::Read;
  bool opened_ = false;
  bool wantBatch_ = false;  // Begin was called: the next Put opens the batch
  bool inBatch_ = false;    // a transaction is open
  // The table the entries are read from: "kept", or, reading beside an
  // unsettled pack that replaced the logbook, "packed".
  const char* table_ = "kept";
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* putPacked_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::string blob_;
};

// The lines the check of the kept fields gives for one run of contact
// numbers, in the order of the numbers: the first `limit` of each kind,
// and how many there are.
struct KeptCheckLines {
  enum Kind { kBeyond, kForeign, kDamaged };
  struct Line {
    Kind kind;
    std::string text;
  };
  explicit KeptCheckLines(int limit) : limit(limit) {}
  void Add(Kind kind, std::string text) {
    if (++counts[kind] <= limit) lines.push_back({kind, std::move(text)});
  }
  int limit;
  std::vector<Line> lines;
  int counts[3] = {};
  bool read = false;  // the run's entries could be read
};

class ContactWindow;

// The check of the kept fields a run of contact numbers at a time, for a
// pass that reads the contacts once: the caller gives it the contacts as
// it reads them, and the entries of their numbers are checked against
// those bytes. Used by one thread at a time, through `store` (the check's
// own connection or one beside it).
class KeptEntryCheck {
 public:
  KeptEntryCheck(const LogBookFile& log, KeptFieldStore& store);
  ~KeptEntryCheck();
  KeptEntryCheck(const KeptEntryCheck&) = delete;
  KeptEntryCheck& operator=(const KeptEntryCheck&) = delete;

  // The entries numbered first .. last come next, their lines into `out`
  // (the first run of a logbook starts at INT64_MIN, the last ends at
  // INT64_MAX, so that every number a damaged store holds is told).
  void Start(std::int64_t first, std::int64_t last, KeptCheckLines& out);
  // The run's entries numbered up to `upTo`; `contacts` holds the stored
  // bytes of contacts from number `from` on, one after another. A contact
  // not among them is read from the logbook.
  void CheckUpTo(std::int64_t upTo, std::int32_t from, ConstByteSpan contacts);
  // The rest of the run (out.read tells that it could be read).
  void Finish();

 private:
  // The SQL function through which SQLite's scan hands each entry over.
  static void CheckEntry(sqlite3_context* context, int count, sqlite3_value** values);
  // The run's entries numbered up to `upTo` not checked yet.
  void Scan(std::int64_t upTo, std::int32_t from, ConstByteSpan contacts);
  void CheckRow(std::int64_t stored, std::uint64_t print, std::uint64_t previous,
                std::string_view fields);

  const LogBookFile& log_;
  KeptFieldStore& store_;
  std::string name_;  // the store's file name, as the lines give it
  sqlite3_stmt* scan_ = nullptr;
  bool prepared_ = false;
  KeptCheckLines* out_ = nullptr;
  std::int64_t next_ = 0, last_ = 0;  // the run's numbers still to check
  bool ended_ = true;                 // nothing more of the run to check
  // The contacts of the block being checked (ContactRuns::ReadRuns).
  std::int32_t from_ = 1;
  ConstByteSpan contacts_;
  std::unique_ptr<ContactWindow> window_;
};

// The lines of the runs, joined in the order of the runs (a line beyond
// the first `perKind` of its kind only counted), onto `problems`.
void JoinKeptCheckLines(const std::vector<KeptCheckLines>& runs, int perKind,
                        std::vector<std::string>& problems);
// The note that `store` holds a pack still to be settled, if it does.
void NoteUnsettledPack(KeptFieldStore& store, std::vector<std::string>& notes);

// What `kelvo-log check` says of the kept fields of the open logbook:
// `problems` for entries beyond the logbook, entries that belong to no
// contact of their number and fields that cannot be read (at most
// `perKind` lines of each, then how many more), `notes` for a pack whose
// numbering is still to be settled. Changes nothing.
void CheckKeptFields(const LogBookFile& log, std::vector<std::string>& problems,
                     std::vector<std::string>& notes, int perKind = 10);

// Before the record edit dialog stores `after` over contact n of the open
// logbook, stored as `before`: its kept fields follow it (Follow). A store
// that cannot be written leaves the fields with the contact as it was
// (kelvo-log check then reports them); the edit goes ahead all the same.
void FollowEdit(const LogBookFile& log, std::int32_t n, const QsoRecord& before,
                const EntryForm& after);

}  // namespace kelvo
