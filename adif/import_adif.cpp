#include "adif/import_adif.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "adif/adif_reader.h"
#include "adif/adif_text.h"
#include "adif/adif_writer.h"
#include "adif/adx.h"
#include "adif/duplicate_index.h"
#include "adif/kept_transfer.h"
#include "adif/ordered_batches.h"
#include "adif/record_country.h"
#include "adif/unattended_chooser.h"
#include "logbook/logbook_names.h"
#include "logbook/operation_marker.h"
#include "platform/files.h"
#include "platform/worker_count.h"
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

// How the country of a record was found.
enum class CountryWay : std::uint8_t {
  Ask,       // not looked up yet: the committing side asks (and may ask the operator)
  Found,     // by its fields or its prefix
  NotFound,  // nothing found, nothing asked
  Unlisted,  // its DXCC number has no row
};

// The key a record's contact is told by among the others.
ContactKey KeyOf(const ContactRead& r) {
  return {r.form.call, r.year, r.month, r.day, r.hour, r.minute, r.band, r.mode};
}

// One record read and worked out as far as it goes without the records
// before it: its fields as a contact, and where nobody can be asked, its
// country and its kept fields.
struct ReadyRecord {
  AdifRecord record;  // views into its batch's bytes
  std::int64_t bytesRead = 0;
  bool countedCharacters = false;  // the reader's state once it was read
  bool readFailed = false;
  ContactRead read;
  CheckState checks;
  CountryWay country = CountryWay::Ask;
  CountryLookupState lookup;  // the lookup's state after it (Found, NotFound, Unlisted)
  std::string keptBlob;       // the kept fields' stored form, empty for none (not Ask)
  std::uint64_t print = 0;
  std::uint32_t keyPrint = 0;  // the duplicate index's fingerprint of its key (not rejected)
  QsoRecord made;              // the contact as it is stored (not Ask): encoded, and its remark
  QsoBytes madeBytes{};
  std::string madeRemark;
  // What counting it reads of its country (not Ask): a hash of the name
  // and the zones as numbers.
  std::size_t countryHash = 0;
  long cqZone = 0, ituZone = 0;
};

struct ImportBatch {
  // What the reading thread keeps of a record, apart from the record's
  // ReadyRecord (which the worker fills in Seal: those were last written
  // on other cores).
  struct Span {
    std::size_t rawAt = 0, rawSize = 0, fieldsFrom = 0, fieldsTo = 0, problemsFrom = 0,
                problemsTo = 0;
    std::size_t namesAt = 0, fileAt = 0;  // of a record in readFields
    std::int64_t line = 0, bytesRead = 0;
    bool ended = false, countedCharacters = false, readFailed = false;
  };
  struct FieldSpan {
    std::size_t nameAt, nameSize, valueAt, valueSize;
    std::int64_t line;
  };
  std::string bytes;
  std::vector<Span> spans;
  // The fields of the records: as the tagged reader keeps them (its
  // names after the raw bytes, at namesAt; places in the file, the raw
  // bytes beginning at fileAt), else as spans of the bytes.
  bool fromReader = false;
  std::vector<AdifReader::FieldAt> readFields;
  std::vector<FieldSpan> fields;
  std::vector<AdifProblem> problems;
  std::vector<ReadyRecord> records;
  std::size_t count = 0;

  static constexpr std::size_t kRecords = 256;
  static constexpr std::size_t kBytes = 1 << 17;

  void Clear() {
    bytes.clear();
    spans.clear();
    fields.clear();
    readFields.clear();
    problems.clear();
    count = 0;
    fromReader = false;
  }
  bool Full() const { return count >= kRecords || bytes.size() >= kBytes; }
  // Holds a record far beyond the usual (up to the reader's 32 MB).
  bool Large() const { return bytes.size() > 4 * kBytes; }
  // Lets go of the room a large record took.
  void Shrink() {
    if (bytes.capacity() > 4 * kBytes) std::string().swap(bytes);
    if (fields.capacity() > 4 * kRecords * 64) std::vector<FieldSpan>().swap(fields);
    if (readFields.capacity() > 4 * kRecords * 64)
      std::vector<AdifReader::FieldAt>().swap(readFields);
  }
  // A copy of `record` (whose views are the reader's) in the batch.
  void Add(const AdifRecord& from, std::int64_t bytesRead, bool counted, bool failed) {
    Span span = Start(from, bytesRead, counted, failed);
    const char* raw = from.raw.data();
    // The reader keeps a record's names one after another: copied at once.
    const char* names = from.fields.empty() ? nullptr : from.fields.front().name.data();
    std::size_t namesSize = 0;
    for (const AdifField& f : from.fields) {
      if (names == nullptr || f.name.data() != names + namesSize) {
        names = nullptr;
        break;
      }
      namesSize += f.name.size();
    }
    std::size_t nameAt = bytes.size();
    if (names != nullptr) bytes.append(names, namesSize);
    for (const AdifField& f : from.fields) {
      FieldSpan fs{};
      fs.line = f.line;
      fs.nameSize = f.name.size();
      if (names != nullptr) {
        fs.nameAt = nameAt;
        nameAt += f.name.size();
      } else {
        fs.nameAt = bytes.size();
        bytes += f.name;
      }
      fs.valueSize = f.value.size();
      if (raw != nullptr && f.value.data() >= raw &&
          f.value.data() + f.value.size() <= raw + from.raw.size()) {
        fs.valueAt = span.rawAt + static_cast<std::size_t>(f.value.data() - raw);
      } else {
        fs.valueAt = bytes.size();
        bytes += f.value;
      }
      fields.push_back(fs);
    }
    span.fieldsTo = fields.size();
    spans.push_back(span);
  }
  // A record of `reader`, which left its fields (LeaveFields): the raw
  // bytes, the names as they come and the fields copied as they stand.
  void Add(const AdifRecord& from, const AdifReader& reader) {
    Span span = Start(from, reader.BytesRead(), reader.CountedCharacters(), reader.ReadFailed());
    span.namesAt = bytes.size();
    bytes += reader.Names();
    span.fileAt = static_cast<std::size_t>(reader.RawAt());
    span.fieldsFrom = readFields.size();
    readFields.insert(readFields.end(), reader.Fields().begin(), reader.Fields().end());
    span.fieldsTo = readFields.size();
    spans.push_back(span);
    fromReader = true;
  }
  // The views of the records, once the bytes stay where they are.
  void Seal() {
    if (records.size() < count) records.resize(count);
    const std::string_view all(bytes);
    for (std::size_t i = 0; i < count; ++i) {
      const Span& span = spans[i];
      ReadyRecord& r = records[i];
      AdifRecord& rec = r.record;
      rec.raw = all.substr(span.rawAt, span.rawSize);
      rec.fields.clear();
      if (fromReader) {
        LinesOfTags lines(rec.raw, span.line);
        std::size_t nameAt = span.namesAt;
        for (std::size_t k = span.fieldsFrom; k < span.fieldsTo; ++k) {
          const AdifReader::FieldAt& f = readFields[k];
          rec.fields.push_back({all.substr(nameAt, f.nameLen),
                                all.substr(span.rawAt + (f.valueAt - span.fileAt), f.valueLen),
                                lines.At(f.tagAt - span.fileAt)});
          nameAt += f.nameLen;
        }
      } else {
        for (std::size_t k = span.fieldsFrom; k < span.fieldsTo; ++k) {
          const FieldSpan& fs = fields[k];
          rec.fields.push_back(
              {all.substr(fs.nameAt, fs.nameSize), all.substr(fs.valueAt, fs.valueSize), fs.line});
        }
      }
      rec.line = span.line;
      rec.problems.assign(problems.begin() + static_cast<std::ptrdiff_t>(span.problemsFrom),
                          problems.begin() + static_cast<std::ptrdiff_t>(span.problemsTo));
      rec.ended = span.ended;
      r.bytesRead = span.bytesRead;
      r.countedCharacters = span.countedCharacters;
      r.readFailed = span.readFailed;
    }
  }

 private:
  // The span of a record whose raw bytes come next, its fields to follow.
  Span Start(const AdifRecord& from, std::int64_t bytesRead, bool counted, bool failed) {
    ++count;
    Span span;
    span.rawAt = bytes.size();
    span.rawSize = from.raw.size();
    bytes += from.raw;
    span.fieldsFrom = fields.size();
    span.problemsFrom = problems.size();
    problems.insert(problems.end(), from.problems.begin(), from.problems.end());
    span.problemsTo = problems.size();
    span.line = from.line;
    span.ended = from.ended;
    span.bytesRead = bytesRead;
    span.countedCharacters = counted;
    span.readFailed = failed;
    return span;
  }
};

// At most kLarge batches with a large record in flight at once, so that
// a file of records of many megabytes holds a few of them, not one per
// batch; End lets everyone go.
class LargeBatches {
 public:
  static constexpr int kLarge = 2;
  void Take() {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return ended_ || held_ < kLarge; });
    ++held_;
  }
  void Give() {
    {
      std::lock_guard lock(mutex_);
      --held_;
    }
    room_.notify_one();
  }
  void End() {
    {
      std::lock_guard lock(mutex_);
      ended_ = true;
    }
    room_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable room_;
  int held_ = 0;
  bool ended_ = false;
};

// Answers nothing and remembers that it was asked: the record is then
// looked up again on the committing side, with the import's own chooser.
class DeferringChooser : public CountryChooser {
 public:
  std::size_t ChooseCountry(const CountryCandidates&) override {
    asked = true;
    return kNoCountryChosen;
  }
  bool AddCountry(const std::string&, CountryEntry&) override {
    asked = true;
    return false;
  }
  bool asked = false;
};

// What one worker keeps from record to record.
struct ImportWorker {
  ImportWorker(const ImportContext& ctx, const ExportTables& exportTables)
      : named(ctx.counting.countries, ctx.dxcc), adif(exportTables) {}
  ReadMemory memory;
  RecordCountries named;
  CountryCandidates candidates;
  DeferringChooser chooser;
  KeptAdif adif;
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
        tables_{ctx.counting.bands, ctx.modes, ctx.counting.lists, options.overrides,
                options.eqslConfirms},
        keys_(ctx.counting),
        named_(ctx.counting.countries, ctx.dxcc) {}

  // Every live contact, with room for `more` from the input.
  void IndexLogBook(std::size_t more) {
    index_.Reserve(static_cast<std::size_t>(ctx_.log.NextRecordNo() - 1) + more);
    QsoScanner scan = ctx_.log.Scan(1);
    while (scan.Next()) {
      if ((RawRecFlags(scan.Raw()) & kDeletedBit) != 0) continue;
      index_.Add(keys_.Of(scan.Record()), scan.Number());
    }
  }

  // Reads a record as far as it goes alone (on any thread): with `ahead`
  // also its country, unless the chooser would be asked, and its kept fields.
  static void Prepare(ReadyRecord& r, ImportWorker& w, const ImportTables& tables,
                      const CountryList& countries, bool ahead) {
    r.checks = CheckState{};
    ReadContact(r.record, tables, r.checks, w.memory, r.read);
    r.country = CountryWay::Ask;
    r.keptBlob.clear();
    if (!r.read.rejected) r.keyPrint = DuplicateIndex::Fingerprint(KeyOf(r.read));
    if (!ahead || r.read.rejected) return;
    const ContactRead& read = r.read;
    // As LookUpCountry leaves the import's lookup.
    CountryLookupState& lookup = r.lookup;
    const NamedCountry named =
        w.named.Find(read.form.call, read.country, read.cqZone, read.ituZone, read.dxcc);
    if (named.unlistedDxcc) {
      lookup.Reset();
      static_cast<CountryFields&>(lookup.current) = PrefillNewCountry(read.form.call);
      r.country = CountryWay::Unlisted;
    } else if (named.entry != nullptr) {
      static_cast<CountryFields&>(lookup.current) = *named.entry;
      lookup.found = true;
      lookup.lastKey.assign(std::string_view(read.form.call).substr(0, kLastKeyWidth));
      r.country = CountryWay::Found;
    } else {
      lookup.lastKey.clear();
      w.chooser.asked = false;
      LookupByName(countries, read.form.call, read.country, read.cqZone, read.ituZone, lookup,
                   w.candidates, w.chooser);
      if (w.chooser.asked) return;
      r.country = lookup.found ? CountryWay::Found : CountryWay::NotFound;
    }
    TakeLookedUpCountry(lookup, r.read.form);
    KeepAhead(w.adif, r.record, r.read.form, r.made, r.madeRemark, r.keptBlob, r.print);
    EncodeQsoRecord(r.made, r.madeBytes);
    r.countryHash = std::hash<std::string_view>{}(lookup.current.name);
    r.cqZone = NumericValue(lookup.current.cqZone);
    r.ituZone = NumericValue(lookup.current.ituZone);
  }

  const ImportTables& Tables() const { return tables_; }

  // A record that will be taken soon: its place in the duplicate index is
  // fetched ahead.
  void Prefetch(const ReadyRecord& ready) const {
    if (!ready.read.rejected) index_.Prefetch(ready.keyPrint);
  }

  // One record, in the order of the input; false when the import must stop.
  bool Take(ReadyRecord& ready) {
    const AdifRecord& record = ready.record;
    read_ = &ready.read;
    ctx_.counting.checks = ready.checks;
    ++result_.records;
    if (read_->rejected) {
      for (const RecordNote& w : read_->warnings) Warn(w.line, w.text);
      ++result_.rejected;
      const ImportNote note{read_->rejection.line, true, read_->rejection.text};
      if (listener_) listener_->Note(note);
      rejected_.Rejected(note, record.raw);
      return true;
    }
    const ContactKey key = KeyOf(*read_);
    const std::int32_t match = index_.Find(ready.keyPrint, [&](std::int32_t n) {
      QsoRecord stored;
      std::string remark;
      return ctx_.log.ReadContact(n, stored, remark) && !stored.Deleted() &&
             keys_.Of(stored) == key;
    });
    // A duplicate is not stored: what reading it would have done to its
    // fields is not told.
    if (match != 0) {
      ++result_.duplicates;
      if (!keeper_.OnDuplicate(record, match)) return KeptFailed(record);
      return !(options_.confirmations && read_->confirmed) || Confirm(match);
    }
    for (const RecordNote& w : read_->warnings) Warn(w.line, w.text);
    const std::int32_t number = ctx_.log.NextRecordNo();
    if (ready.country == CountryWay::Ask) {
      LookUpCountry(record);
      TakeLookedUpCountry(ctx_.counting.lookup, read_->form);
      if (!keeper_.BeforeStore(record, read_->form, number)) return KeptFailed(record);
    } else {
      // The form has its country already.
      TakeCountry(ready);
      if (!keeper_.StoreKept(number, ready.print, ready.keptBlob, record.line))
        return KeptFailed(record);
    }
    if (!(ready.country == CountryWay::Ask
              ? ctx_.log.StoreQso(read_->form, number, SyncMode::Batched)
              : ctx_.log.StoreEncodedQso(ready.madeBytes, ready.madeRemark, number,
                                         SyncMode::Batched))) {
      const std::int64_t lost = DropLost();
      StoreFailed(lost != 0 ? lost : record.line);
      return false;
    }
    if (appended_ == 0) firstAppended_ = number;
    heldLines_[static_cast<std::size_t>(appended_ % kHeldLines)] = record.line;
    ++appended_;
    if (ready.country == CountryWay::Ask)
      AddContactCounts(ctx_.counting, read_->form);
    else
      CountWorkedOut(ready);
    ++stored_;
    index_.Add(ready.keyPrint, number);
    ++result_.imported;
    Tally();
    return true;
  }

  // Before the records taken are given back: the import's lookup as the
  // last of them that a worker looked up left it.
  void SettleLookup() {
    if (lastLookup_ != nullptr) ctx_.counting.lookup = *lastLookup_;
    lastLookup_ = nullptr;
  }

  bool StoredAny() const { return stored_ > 0; }

  // After a failed store or sync: the contacts held back that did not
  // reach the file are not imported. The line of the first of them, 0
  // when none was lost.
  std::int64_t DropLost() {
    const std::int64_t lost =
        appended_ == 0 ? 0 : firstAppended_ + appended_ - ctx_.log.NextRecordNo();
    if (lost <= 0 || lost > std::min(appended_, kHeldLines)) return 0;
    result_.imported -= lost;
    appended_ -= lost;
    return heldLines_[static_cast<std::size_t>(appended_ % kHeldLines)];
  }
  void StoreFailed(std::int64_t line) {
    if (result_.failure.empty())
      result_.failure = "could not store the contact of line " + std::to_string(line) + " in " +
                        ctx_.log.LogFileName() + " (is the disk full?)";
  }

  // Once per file, at the record where it first mattered.
  void WarnCharacterLengths(std::int64_t line) {
    if (result_.characterLengths) return;
    result_.characterLengths = true;
    Warn(line,
         "the lengths of this file count characters, not bytes (as some programs write them): "
         "fields with characters beyond ASCII were read by characters where the two readings "
         "differ");
  }

 private:
  bool KeptFailed(const AdifRecord& record) {
    // A store written on its own thread failed at an earlier record.
    const std::int64_t line = keeper_.FailedLine() != 0 ? keeper_.FailedLine() : record.line;
    result_.failure =
        "could not keep the fields of line " + std::to_string(line) + ": " + keeper_.Failure();
    return false;
  }

  // What the summary tells of an imported contact.
  void Tally() {
    const ModeMatch& m = read_->modeMatch;
    if (!m.direct && m.mode != 0) {
      // The few mappings of a file are told apart without their text.
      for (MappingCount& known : mappings_)
        if (known.mode == m.mode && known.group == m.group && known.byOverride == m.byOverride &&
            known.foreign == m.foreign) {
          ++*known.count;
          return TallyBands();
        }
      std::string how = m.foreign + " as " + ctx_.modes.Name(m.mode);
      if (m.group != ModeGroup::None)
        how += std::string(" (mode group ") + std::string(ModeGroupName(m.group)) +
               (m.byOverride ? ", your mapping)" : ")");
      else if (m.byOverride)
        how += " (your mapping)";
      std::int64_t& count = result_.modeMappings[how];
      ++count;
      if (mappings_.size() < kMappingsRemembered)
        mappings_.push_back({m.mode, m.group, m.byOverride, m.foreign, &count});
    }
    TallyBands();
  }
  void TallyBands() {
    if (!read_->callChecked)
      ++result_.uncheckedCalls;
    else if (read_->band == kNoBand)
      ++result_.noBandRow[read_->adifBand];
  }

  void Warn(std::int64_t line, const std::string& text) {
    ++result_.warnings;
    const ImportNote note{line, false, text};
    if (listener_) listener_->Note(note);
    rejected_.Warning(note);
  }

  void LookUpCountry(const AdifRecord& record) {
    lastLookup_ = nullptr;  // this lookup comes after it
    // Each record is looked up afresh: the next record with the same first
    // four characters may belong elsewhere.
    CountryLookupState& lookup = ctx_.counting.lookup;
    const NamedCountry named =
        named_.Find(read_->form.call, read_->country, read_->cqZone, read_->ituZone, read_->dxcc);
    if (named.unlistedDxcc) {
      // The number stands: no other entity's country is put in its place.
      // As when the prefix lookup finds none: "UnKnown Country", zones 00.
      lookup.Reset();
      static_cast<CountryFields&>(lookup.current) = PrefillNewCountry(read_->form.call);
      ++result_.withoutCountry;
      ++result_.unlistedDxcc;
      Warn(record.line, "DXCC " + std::to_string(read_->dxcc) + " of " + read_->form.call +
                            " has no row in the country list: imported without a country");
      return;
    }
    if (named.entry != nullptr) {
      // What LookupByName does when the name and zones are in the list.
      candidates_.count = 1;
      static_cast<CountryFields&>(lookup.current) = *named.entry;
      lookup.found = true;
      lookup.lastKey.assign(std::string_view(read_->form.call).substr(0, kLastKeyWidth));
    } else {
      lookup.lastKey.clear();
      LookupByName(ctx_.counting.countries, read_->form.call, read_->country, read_->cqZone,
                   read_->ituZone, lookup, candidates_, ctx_.counting.chooser);
    }
    if (!lookup.found) {
      ++result_.withoutCountry;
      Warn(record.line,
           "no country found for " + read_->form.call +
               " (its prefix is unknown or names several countries): imported without a country");
    }
  }

  // The country a worker found, told as LookUpCountry tells it; the
  // record's lookup stands for the import's (SettleLookup).
  void TakeCountry(ReadyRecord& ready) {
    lastLookup_ = &ready.lookup;
    if (ready.country == CountryWay::Unlisted) {
      ++result_.withoutCountry;
      ++result_.unlistedDxcc;
      Warn(ready.record.line, "DXCC " + std::to_string(read_->dxcc) + " of " + read_->form.call +
                                  " has no row in the country list: imported without a country");
      return;
    }
    if (ready.country != CountryWay::Found) {
      ++result_.withoutCountry;
      Warn(ready.record.line,
           "no country found for " + read_->form.call +
               " (its prefix is unknown or names several countries): imported without a country");
    }
  }

  // Counts a contact a worker worked out as AddContactCounts would under
  // its lookup, the country's node found by the hash the worker made.
  void CountWorkedOut(const ReadyRecord& ready) {
    const CheckState& checks = ready.checks;
    if (!checks.CallValid || !checks.ModeValid || !checks.FreqValid) return;
    LogSummary& summary = ctx_.counting.summary;
    summary.SelectCountryNode(CountryNode(ready.lookup.current, ready.countryHash));
    CountContact(summary, summary.CurrentCountryCounts(), ready.cqZone, ready.ituZone,
                 checks.CurrentMode, checks.CurrentBand, read_->form.qslReceived == "Y", +1);
  }
  // The statistics' node of `country` (FindOrAddCountryNode's), remembered
  // by name: an import only appends nodes, so a node found keeps its place.
  std::size_t CountryNode(const CountryEntry& country, std::size_t hash) {
    const std::size_t mask = nodeSlots_.size() - 1;
    std::size_t at = hash & mask;
    for (; nodeSlots_[at].node != LogSummary::kNone; at = (at + 1) & mask)
      if (nodeSlots_[at].hash == hash && nodeSlots_[at].name == country.name)
        return nodeSlots_[at].node;
    const std::size_t node =
        ctx_.counting.summary.FindOrAddCountryNode(country.name, country.continent);
    // Half full at most, so that a search ends soon; names beyond are
    // looked up each time.
    if (2 * nodesRemembered_ < nodeSlots_.size()) {
      nodeSlots_[at] = {hash, node, country.name};
      ++nodesRemembered_;
    }
    return node;
  }

  // Sets the QSL-received flag of contact n, counted as an edit of it.
  bool Confirm(std::int32_t n) {
    lastLookup_ = nullptr;  // this lookup comes after it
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
  ContactRead* read_ = nullptr;                     // of the record being taken
  const CountryLookupState* lastLookup_ = nullptr;  // of a record taken, newer than the import's
  // The mode mappings met so far and their counts in the result.
  struct MappingCount {
    int mode;
    ModeGroup group;
    bool byOverride;
    std::string foreign;
    std::int64_t* count;
  };
  static constexpr std::size_t kMappingsRemembered = 32;
  std::vector<MappingCount> mappings_;
  struct NodeSlot {
    std::size_t hash = 0;
    std::size_t node = LogSummary::kNone;  // kNone: a free slot
    std::string name;
  };
  std::vector<NodeSlot> nodeSlots_ = std::vector<NodeSlot>(2048);
  std::size_t nodesRemembered_ = 0;
  CountryCandidates candidates_;  // the import's own, never shown
  RecordCountries named_;         // what COUNTRY, zones and DXCC number name
  std::int64_t stored_ = 0;
  // The lines of the last contacts appended, as many as the logbook holds
  // back at most.
  static constexpr std::int64_t kHeldLines = RecordFile::kWriteBehindBytes / kQsoRecordSize + 2;
  std::vector<std::int64_t> heldLines_ = std::vector<std::int64_t>(kHeldLines);
  std::int64_t appended_ = 0;
  std::int64_t firstAppended_ = 0;
};

}  // namespace

namespace {

// "1 contact", "2 contacts".
std::string Contacts(std::int64_t n) {
  return std::to_string(n) + (n == 1 ? " contact" : " contacts");
}

}  // namespace

std::vector<std::string> ImportSummaryLines(const ImportResult& r) {
  std::vector<std::string> lines;
  for (const auto& [how, n] : r.modeMappings) lines.push_back("mode " + how + ": " + Contacts(n));
  for (const auto& [band, n] : r.noBandRow)
    lines.push_back(Contacts(n) + " counted in no band of the statistics: " +
                    (band.empty() ? std::string("the frequency is on no band")
                                  : "no band row for " + band + ": Band Setup can add one"));
  if (r.uncheckedCalls > 0)
    lines.push_back(Contacts(r.uncheckedCalls) +
                    " counted nowhere in the statistics: a prefix before the slash of the call, "
                    "which the call check refuses");
  if (r.unlistedDxcc > 0)
    lines.push_back(Contacts(r.unlistedDxcc) +
                    " without a country: a DXCC number the country list has no row for");
  return lines;
}

bool ImportNoteDigest::Take(const ImportNote& note) {
  key_.assign(1, note.rejected ? 'R' : 'W');
  // Each word with a digit in it stands for any such word.
  const std::string_view text = note.text;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    if (word.find_first_of("0123456789") != std::string_view::npos)
      key_ += '\x01';
    else
      key_ += word;
    key_ += ' ';
    at = end + 1;
  }
  auto known = kindOf_.find(key_);
  if (known == kindOf_.end()) {
    // A file of ever new kinds: those beyond the last one kept are one more.
    if (kinds_.size() >= kMostKinds) {
      ++others_;
      return false;
    }
    known = kindOf_.emplace(key_, kinds_.size()).first;
    kinds_.push_back({note, 0});
  }
  return ++kinds_[known->second].count <= kShownPerKind;
}

std::vector<ImportNoteDigest::NotShown> ImportNoteDigest::Unshown() const {
  std::vector<NotShown> out;
  for (const NotShown& k : kinds_)
    if (k.count > kShownPerKind) out.push_back({k.first, k.count - kShownPerKind});
  return out;
}

std::int64_t ImportNoteDigest::OthersUnshown() const { return others_; }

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
  // The input is read once: the progress is its bytes (in KiB, so the
  // window's count holds any file), the index room a guess from its size
  // (a record takes some 200 bytes; the index grows beyond it).
  const std::int64_t size = static_cast<std::int64_t>(st.st_size);
  importer.IndexLogBook(static_cast<std::size_t>(size / 256));
  progress.Start(size / 1024 + 1);
  const bool xml = IsAdxPath(inPath);
  AdifReader reader(fd);
  reader.LeaveFields(true);  // the batches keep them
  AdxReader xmlReader(fd);
  // The records are read on one thread, worked out on a few and taken in
  // their order here. Where the chooser answers without anyone (the
  // command line), the workers also find the countries and kept fields,
  // as long as the chooser need not be asked; else (the operator may add a
  // country to the list) that is done here, in order.
  // On one thread everything is done in order, as it always was; else
  // the threads count this one, the reading one and the kept fields'
  // writer, the rest are workers.
  const int threads = static_cast<int>(WorkerCount());
  const int workers = threads <= 1 ? 0 : std::max(1, threads - 3);
  const bool ahead =
      workers > 0 && dynamic_cast<UnattendedChooser*>(&ctx.counting.chooser) != nullptr;
  // The list builds its index of prefix ranges when first asked: here,
  // before the workers ask it at once.
  if (ahead) (void)ctx.counting.countries.RangesContaining("A");
  if (workers > 0) keeper.StartWriter();
  std::vector<ImportWorker> pool;
  pool.reserve(static_cast<std::size_t>(std::max(1, workers)));
  for (int w = 0; w < std::max(1, workers); ++w) pool.emplace_back(ctx, keeper.Tables());
  AdifRecord record;
  LargeBatches large;
  auto fill = [&](ImportBatch& batch) {
    batch.Clear();
    bool more = true;
    while (!batch.Full()) {
      more = xml ? xmlReader.Next(record) : reader.Next(record);
      if (!more) break;
      if (xml)
        batch.Add(record, xmlReader.BytesRead(), false, xmlReader.ReadFailed());
      else
        batch.Add(record, reader);
    }
    if (batch.Large()) large.Take();
    if (workers > 0) keeper.WriteBackIfDue();
    return more;
  };
  const ImportTables& tables = importer.Tables();
  const CountryList& countries = ctx.counting.countries;
  auto work = [&](ImportBatch& batch, int worker) {
    ImportWorker& w = pool[static_cast<std::size_t>(worker)];
    batch.Seal();
    for (std::size_t i = 0; i < batch.count; ++i)
      Importer::Prepare(batch.records[i], w, tables, countries, ahead);
  };
  bool readFailed = false;
  bool atEnd = true;
  {
    OrderedBatches<ImportBatch> batches(workers, static_cast<std::size_t>(2 * workers + 2), fill,
                                        work,
                                        [](const ImportBatch& batch) { return batch.count == 0; });
    bool going = true;
    while (going) {
      ImportBatch* batch = batches.Next();
      if (batch == nullptr) break;
      for (std::size_t i = 0; i < batch->count && going; ++i) {
        ReadyRecord& ready = batch->records[i];
        readFailed = ready.readFailed;
        // Between records only: a record is taken whole or not at all.
        if (progress.StopRequested()) {
          result.stopped = true;
          going = false;
          break;
        }
        if (i + 8 < batch->count) importer.Prefetch(batch->records[i + 8]);
        if (ready.countedCharacters) importer.WarnCharacterLengths(ready.record.line);
        going = importer.Take(ready);
        if ((result.records & 1023) == 0) progress.Update(ready.bytesRead / 1024);
      }
      importer.SettleLookup();
      if (batch->Large()) {
        batch->Shrink();
        large.Give();
      }
      batches.Done(batch);
      atEnd = going;
    }
    large.End();
    batches.Stop();
  }
  // The reader's state where the import left it: past the last record
  // taken (or the one a stop left), or at the end of the input.
  if (atEnd) readFailed = xml ? xmlReader.ReadFailed() : reader.ReadFailed();
  if (readFailed && result.failure.empty())
    result.failure = xml ? "could not read " + inPath + " as ADX: " + xmlReader.Error()
                         : "could not read " + inPath + " to its end";
  close(fd);
  progress.Update(size / 1024 + 1);

  bool consistent = true;
  // The kept fields reach the disk before the contacts they belong to.
  if (!keeper.Finish()) {
    consistent = false;
    if (result.failure.empty()) result.failure = keeper.Failure();
  }
  if (importer.StoredAny() && !ctx.log.SyncLogBook()) {
    consistent = false;
    if (const std::int64_t lost = importer.DropLost(); lost != 0)
      importer.StoreFailed(lost);
    else if (result.failure.empty())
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
