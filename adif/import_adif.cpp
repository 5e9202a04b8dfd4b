#include "adif/import_adif.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "adif/adif_reader.h"
#include "adif/adif_text.h"
#include "adif/adif_writer.h"
#include "adif/duplicate_index.h"
#include "adif/kept_transfer.h"
#include "logbook/logbook_names.h"
#include "logbook/operation_marker.h"
#include "platform/files.h"
#include "summary/summary_files.h"

namespace kelvo {

namespace {

std::string BaseName(const std::string& path) {
  std::string dir, name;
  SplitPath(path, dir, name);
  return name;
}

// The rejected records and the notes of one import, written beside the
// input when the first note arrives.
class RejectedFile {
 public:
  RejectedFile(std::string path, std::string inName)
      : path_(std::move(path)), inName_(std::move(inName)) {}
  ~RejectedFile() {
    if (fd_ >= 0) close(fd_);
  }

  void Warning(const ImportNote& note) { Line(note); }
  void Rejected(const ImportNote& note, std::string_view raw) {
    Line(note);
    buffer_ += raw;
    buffer_ += "\n";
    Flush(false);
  }
  // Writes what is left; false when the file could not be written whole.
  bool Finish() {
    if (fd_ < 0) return ok_;
    Flush(true);
    ok_ = fsync(fd_) == 0 && ok_;
    ok_ = close(fd_) == 0 && ok_;
    fd_ = -1;
    return ok_;
  }
  bool Used() const { return used_; }
  const std::string& Path() const { return path_; }

 private:
  void Line(const ImportNote& note) {
    if (!used_) Start();
    // The line stands between records: any "<" in it would be read as a
    // tag when the mended file is imported again.
    buffer_ += WithoutTags("line " + std::to_string(note.line) + " of " + inName_ +
                           (note.rejected ? ": rejected: " : ": warning: ") + note.text) +
               "\n";
    Flush(false);
  }
  void Start() {
    used_ = true;
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ok_ = fd_ >= 0;
    buffer_ = "Records of " + WithoutTags(inName_) +
              " that were not imported, each after the line that says why, and the warnings of "
              "the records that were.\n<ADIF_VER:" +
              std::to_string(std::strlen(kAdifVersion)) + ">" + kAdifVersion +
              " <PROGRAMID:" + std::to_string(std::strlen(kAdifProgramId)) + ">" + kAdifProgramId +
              " <EOH>\n";
  }
  void Flush(bool all) {
    if (!all && buffer_.size() < (1 << 16)) return;
    std::size_t done = 0;
    while (ok_ && fd_ >= 0 && done < buffer_.size()) {
      const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        ok_ = false;
      else
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
  }

  std::string path_;
  std::string inName_;
  std::string buffer_;
  int fd_ = -1;
  bool used_ = false;
  bool ok_ = true;
};

// The key of a stored contact, as an imported one's is made.
class StoredKeys {
 public:
  explicit StoredKeys(const SummaryContext& ctx) : ctx_(ctx) {}
  ContactKey Of(const QsoRecord& rec) {
    call_ = UpperCased(rec.Call);
    ContactKey key;
    key.call = call_;
    key.year = rec.Year;
    key.month = rec.Month;
    key.day = rec.Day;
    key.hour = rec.Hour;
    key.minute = rec.Minute;
    auto band = bands_.find(rec.Freq);
    if (band == bands_.end()) {
      CheckState state;
      CheckFreq(rec.Freq, ctx_.bands, state);
      band = bands_.emplace(rec.Freq, state.CurrentBand).first;
    }
    key.band = band->second;
    CheckState state;
    CheckMode(rec.Mode, ctx_.lists, state);
    key.mode = state.CurrentMode;
    return key;
  }

 private:
  const SummaryContext& ctx_;
  std::string call_;
  std::unordered_map<std::string, std::uint8_t> bands_;
};

class Importer {
 public:
  Importer(ImportContext& ctx, const ImportOptions& options, ImportListener* listener,
           RejectedFile& rejected, ImportResult& result, ImportKeeper& keeper)
      : ctx_(ctx),
        keeper_(keeper),
        options_(options),
        listener_(listener),
        rejected_(rejected),
        result_(result),
        tables_{ctx.counting.bands, ctx.modes, ctx.counting.lists, options.overrides},
        keys_(ctx.counting) {}

  // Every live contact, with room for `more` from the input.
  void IndexLogBook(std::size_t more) {
    index_.Reserve(static_cast<std::size_t>(ctx_.log.NextRecordNo() - 1) + more);
    QsoScanner scan = ctx_.log.Scan(1);
    while (scan.Next()) {
      if ((RawRecFlags(scan.Raw()) & kDeletedBit) != 0) continue;
      index_.Add(keys_.Of(scan.Record()), scan.Number());
    }
  }

  // One record; false when the import must stop.
  bool Take(const AdifRecord& record) {
    ++result_.records;
    ReadContact(record, tables_, ctx_.counting.checks, read_);
    for (const RecordNote& w : read_.warnings) Warn(w.line, w.text);
    if (read_.rejected) {
      ++result_.rejected;
      const ImportNote note{read_.rejection.line, true, read_.rejection.text};
      if (listener_) listener_->Note(note);
      rejected_.Rejected(note, record.raw);
      return true;
    }
    const ContactKey key{read_.form.call, read_.year,   read_.month, read_.day,
                         read_.hour,      read_.minute, read_.band,  read_.mode};
    const std::int32_t match = index_.Find(key, [&](std::int32_t n) {
      QsoRecord stored;
      std::string remark;
      return ctx_.log.ReadContact(n, stored, remark) && !stored.Deleted() &&
             keys_.Of(stored) == key;
    });
    if (match != 0) {
      ++result_.duplicates;
      if (!keeper_.OnDuplicate(record, match)) return KeptFailed(record);
      return !(options_.confirmations && read_.confirmed) || Confirm(match);
    }
    LookUpCountry(record);
    TakeLookedUpCountry(ctx_.counting.lookup, read_.form);
    const std::int32_t number = ctx_.log.NextRecordNo();
    if (!keeper_.BeforeStore(record, read_.form, number)) return KeptFailed(record);
    if (!ctx_.log.StoreQso(read_.form, number, SyncMode::Deferred)) {
      result_.failure = "could not store the contact of line " + std::to_string(record.line) +
                        " in " + ctx_.log.LogFileName() + " (is the disk full?)";
      return false;
    }
    AddContactCounts(ctx_.counting, read_.form);
    ++stored_;
    index_.Add(key, number);
    ++result_.imported;
    return true;
  }

  bool StoredAny() const { return stored_ > 0; }

 private:
  bool KeptFailed(const AdifRecord& record) {
    result_.failure = "could not keep the fields of line " + std::to_string(record.line) + ": " +
                      keeper_.Failure();
    return false;
  }

  void Warn(std::int64_t line, const std::string& text) {
    ++result_.warnings;
    const ImportNote note{line, false, text};
    if (listener_) listener_->Note(note);
    rejected_.Warning(note);
  }

  // The list entry that the record's COUNTRY, zones and DXCC number name,
  // nullptr when they name none (the prefix lookup decides then).
  const CountryFields* NamedCountry() {
    const CountryList& list = ctx_.counting.countries;
    std::string& key = countryKey_;
    key.assign(read_.country);
    key += '\0';
    key += read_.cqZone;
    key += '\0';
    key += read_.ituZone;
    key += '\0';
    key += std::to_string(read_.dxcc);
    // Only what was found is remembered: the list only grows during an
    // import (a country the operator adds), so a first entry stays first,
    // while a miss may turn into a hit.
    if (auto known = namedCountries_.find(key); known != namedCountries_.end())
      return &known->second;
    std::string name = read_.country;
    if (read_.dxcc > 0 && !read_.cqZone.empty() && !read_.ituZone.empty()) {
      const bool listed =
          !name.empty() &&
          list.FindByNameAndZones(name, read_.cqZone, read_.ituZone) != CountryList::npos;
      const std::string byNumber = ctx_.dxcc.NameOf(read_.dxcc);
      if (!listed && !byNumber.empty() &&
          list.FindByNameAndZones(byNumber, read_.cqZone, read_.ituZone) != CountryList::npos)
        name = byNumber;
    }
    const std::size_t hit = list.FindByNameAndZones(name, read_.cqZone, read_.ituZone);
    if (hit == CountryList::npos) return nullptr;
    return &namedCountries_.emplace(key, static_cast<const CountryFields&>(list.Entry(hit)))
                .first->second;
  }

  void LookUpCountry(const AdifRecord& record) {
    // Each record is looked up afresh: the next record with the same first
    // four characters may belong elsewhere.
    CountryLookupState& lookup = ctx_.counting.lookup;
    if (const CountryFields* named = NamedCountry()) {
      // What LookupByName does when the name and zones are in the list.
      candidates_.count = 1;
      static_cast<CountryFields&>(lookup.current) = *named;
      lookup.found = true;
      lookup.lastKey.assign(std::string_view(read_.form.call).substr(0, kLastKeyWidth));
    } else {
      lookup.lastKey.clear();
      LookupByName(ctx_.counting.countries, read_.form.call, read_.country, read_.cqZone,
                   read_.ituZone, lookup, candidates_, ctx_.counting.chooser);
    }
    if (!lookup.found) {
      ++result_.withoutCountry;
      Warn(record.line,
           "no country found for " + read_.form.call +
               " (its prefix is unknown or names several countries): imported without a country");
    }
  }

  // Sets the QSL-received flag of contact n, counted as an edit of it.
  bool Confirm(std::int32_t n) {
    QsoRecord stored;
    std::string remark;
    if (!ctx_.log.ReadContact(n, stored, remark)) return true;
    if ((stored.QslFlags & kQslReceivedBit) != 0) return true;
    EntryForm form;
    RecordToForm(form, stored, remark, ctx_.qslManager);
    form.qslReceived.assign(1, 'Y');
    if (!ctx_.log.StoreQso(form, n, SyncMode::Deferred)) {
      result_.failure = "could not store the confirmation of contact " + std::to_string(n) +
                        " in " + ctx_.log.LogFileName() + " (is the disk full?)";
      return false;
    }
    ++stored_;
    SummaryContext& c = ctx_.counting;
    c.lookup.lastKey.clear();
    LookupByName(c.countries, stored.Call, stored.Country, ZoneText(stored.CqZone),
                 ZoneText(stored.ItuZone), c.lookup, candidates_, c.chooser);
    CheckCall(stored.Call, c.checks);
    CheckMode(stored.Mode, c.lists, c.checks);
    CheckFreq(stored.Freq, c.bands, c.checks);
    AddContactCounts(c, form);
    RemoveContactCounts(c, stored);
    ++result_.confirmed;
    return true;
  }

  ImportContext& ctx_;
  ImportKeeper& keeper_;
  const ImportOptions& options_;
  ImportListener* listener_;
  RejectedFile& rejected_;
  ImportResult& result_;
  ImportTables tables_;
  StoredKeys keys_;
  DuplicateIndex index_;
  ContactRead read_;
  CountryCandidates candidates_;  // the import's own, never shown
  // The list entries that COUNTRY, zones and DXCC number found; bounded by
  // the list, since misses are not kept.
  std::unordered_map<std::string, CountryFields> namedCountries_;
  std::string countryKey_;
  std::int64_t stored_ = 0;
};

}  // namespace

std::string RejectedPathFor(const std::string& inPath) {
  std::string base = inPath;
  const auto slash = base.rfind('/');
  const auto dot = base.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
  return base + ".rejected.adi";
}

ImportResult ImportAdif(ImportContext& ctx, const std::string& inPath, const ImportOptions& options,
                        OperationProgress& progress, ImportListener* listener) {
  ImportResult result;
  // Opened without waiting: a pipe with no writer would hold the open.
  const int fd = open(inPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.failure = "cannot read " + inPath + ": " + std::strerror(errno);
    return result;
  }
  // The records are counted before they are read, and the rejected ones go
  // beside the input: a pipe or a device would be read empty.
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    result.failure = inPath + " is not a file (save what a pipe or device gives to a file first)";
    return result;
  }
  const std::string logPath = ctx.log.LogPath();
  if (!ctx.log.LogIsOpen() || ctx.log.ReadOnly()) {
    close(fd);
    result.failure = ctx.log.LogFileName() + " cannot be written";
    return result;
  }
  ImportKeeper keeper(ctx);
  if (!keeper.Open()) {
    close(fd);
    result.failure = keeper.Failure();
    return result;
  }
  if (!BeginLogOperation(logPath, kOperationImport, BaseName(inPath))) {
    close(fd);
    result.failure = "cannot write beside " + logPath + " (is the disk full?)";
    return result;
  }

  RejectedFile rejected(RejectedPathFor(inPath), BaseName(inPath));
  Importer importer(ctx, options, listener, rejected, result, keeper);
  const std::int64_t total = CountAdifRecords(fd);
  lseek(fd, 0, SEEK_SET);
  importer.IndexLogBook(static_cast<std::size_t>(total));
  progress.Start(total);
  AdifReader reader(fd);
  AdifRecord record;
  bool going = true;
  while (going && reader.Next(record)) {
    // Between records only: a record is taken whole or not at all.
    if (progress.StopRequested()) {
      result.stopped = true;
      break;
    }
    going = importer.Take(record);
    if ((result.records & 1023) == 0) progress.Update(result.records);
  }
  if (reader.ReadFailed() && result.failure.empty())
    result.failure = "could not read " + inPath + " to its end";
  close(fd);
  progress.Update(result.records);

  bool consistent = true;
  // The kept fields reach the disk before the contacts they belong to.
  if (!keeper.Finish()) {
    consistent = false;
    if (result.failure.empty()) result.failure = keeper.Failure();
  }
  if (importer.StoredAny() && !ctx.log.SyncLogBook()) {
    consistent = false;
    if (result.failure.empty())
      result.failure = "could not write " + ctx.log.LogFileName() + " to the disk (is it full?)";
  }
  const SummaryPaths paths = SummaryPathsOf(ctx.log);
  if (!WriteSummary(ctx.counting.summary, paths).saved) {
    consistent = false;
    if (result.failure.empty())
      result.failure = "could not write the statistics files (is the disk full?)";
  }
  if (!rejected.Finish() && result.failure.empty())
    result.failure = "could not write the rejected records to " + rejected.Path();
  if (rejected.Used()) result.reportPath = rejected.Path();
  if (consistent) EndLogOperation(logPath);
  result.complete = result.failure.empty() && !result.stopped;
  return result;
}

}  // namespace kelvo
