/*
 * Routes each mark by its contact number: a contact's marks go to the kept-field store, those of
 * kWholeLogbook to the journal. The constructor opens both and notes the first failure, after
 * which Set refuses every change. Set writes the store in one transaction and the journal after
 * it. NotSent joins the store's entries with a scan of the logbook to find what still has to go
 * out.
 */
#include "qsl_services/kept_field_marks.h"

#include <map>
#include <unordered_map>

namespace kelvo {

KeptFieldMarks::KeptFieldMarks(const LogBookFile& log) : log_(log), whole_(log.LogPath()) {
  if (!store_.Open(log, KeptFieldStore::Access::Write)) {
    ok_ = false;
    failure_ = store_.Failure();
  } else if (!whole_.Ok()) {
    ok_ = false;
    failure_ = "cannot read " + MarksJournal::PathFor(log.LogPath());
  }
}

std::string KeptFieldMarks::Field(std::int32_t contact, std::string_view name) const {
  if (contact == kWholeLogbook) return whole_.Field(contact, name);
  // The store is asked with the contact's present record, so that is read first. An unreadable
  // contact, a missing entry and an empty mark all give empty text.
  QsoRecord rec;
  std::string remark;
  if (!log_.ReadContact(contact, rec, remark)) return {};
  const std::optional<KeptFields> fields = store_.Read(contact, rec);
  if (!fields) return {};
  const KeptField* f = fields->Find(name);
  return f != nullptr ? f->value : std::string();
}

bool KeptFieldMarks::Set(const std::vector<MarkChange>& changes) {
  if (!ok_) return false;
  // Grouping gives each contact one read and one Put, however many of its marks change. The
  // pointers refer into `changes`, which outlives the map.
  std::map<std::int32_t, std::vector<const MarkChange*>> byContact;
  std::vector<MarkChange> whole;
  for (const MarkChange& c : changes) {
    if (c.contact == kWholeLogbook)
      whole.push_back(c);
    else
      byContact[c.contact].push_back(&c);
  }
  if (!byContact.empty()) {
    if (!store_.Begin()) return false;
    for (const auto& [n, list] : byContact) {
      QsoRecord rec;
      std::string remark;
      if (!log_.ReadContact(n, rec, remark)) {
        // One unreadable contact undoes the marks already put for the others, and the journal
        // stays untouched.
        store_.Rollback();
        return false;
      }
      // Starting from the fields already kept means Put receives them together with the new marks.
      KeptFields fields = store_.Read(n, rec).value_or(KeptFields{});
      // A mark is no text of the contact's own fields.
      for (const MarkChange* c : list) fields.Set(c->name, c->value, 0);
      if (!store_.Put(n, rec, fields)) {
        store_.Rollback();
        return false;
      }
    }
    if (!store_.Commit()) return false;
  }
  // The logbook's values after its contacts' marks: the next query's date
  // moves on only once the marks it stands for are kept.
  return whole.empty() || whole_.Set(whole);
}

std::vector<std::int32_t> KeptFieldMarks::NotSent(const LogBookFile& log,
                                                  std::string_view sentField,
                                                  std::string_view since) const {
  // The contacts marked as sent, by number, with the prints their entries
  // belong to; an entry that belongs to another contact marks nothing.
  struct Sent {
    std::uint64_t print = 0, previous = 0;
  };
  std::unordered_map<std::int32_t, Sent> sent;
  KeptFieldStore::Cursor cursor = store_.Entries();
  KeptEntry entry;
  while (cursor.Next(entry)) {
    const KeptField* f = entry.fields.Find(sentField);
    if (f != nullptr && IsYes(f->value)) sent[entry.number] = {entry.print, entry.previous};
  }
  std::vector<std::int32_t> out;
  QsoScanner scan = log.Scan(1);
  QsoRecord rec;
  while (scan.Next()) {
    if ((RawRecFlags(scan.Raw()) & kDeletedBit) != 0) continue;
    scan.Record(rec);
    if (const auto s = sent.find(scan.Number()); s != sent.end()) {
      const std::uint64_t p = ContactPrint(rec);
      // The entry counts only if the contact still has its print or the previous one; otherwise
      // the contact is listed as unsent. A previous print of 0 means there is none and must not
      // match.
      if (p == s->second.print || (s->second.previous != 0 && p == s->second.previous)) continue;
    }
    // Compared as text, so `since` needs the form ContactDate returns. A contact made on that very
    // day stays in the list; an empty `since` sets no limit.
    if (!since.empty() && ContactDate(rec.Year, rec.Month, rec.Day) < since) continue;
    out.push_back(scan.Number());
  }
  return out;
}

}  // namespace kelvo
