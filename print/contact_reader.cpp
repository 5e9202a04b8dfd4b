/*
 * Turns logbook records into entry forms, either by a forward scan over a range or by a single
 * numbered read.
 */
#include "print/contact_reader.h"

namespace kelvo::print {

void ForEachContact(const PrintSource& source, std::int32_t first, std::int32_t last,
                    const std::function<bool(const EntryForm&, std::int32_t)>& visit) {
  if (first < 1) first = 1;
  if (first > last) return;
  QsoScanner scan = source.log.Scan(first);
  // One form is refilled for each contact, so a visitor must copy what it wants to keep.
  EntryForm form;
  while (scan.Next() && scan.Number() <= last) {
    const QsoRecord rec = scan.Record();
    // A negative MemoRef means no remark is fetched and the form gets an empty one.
    RecordToForm(form, rec, rec.MemoRef >= 0 ? scan.Remark() : std::string(), source.qslManager);
    if (!visit(form, scan.Number())) return;
  }
}

bool ReadContactForm(const PrintSource& source, std::int32_t n, EntryForm& form) {
  QsoRecord rec;
  std::string remark;
  if (!source.log.ReadContact(n, rec, remark)) return false;
  RecordToForm(form, rec, remark, source.qslManager);
  return true;
}

}  // namespace kelvo::print
