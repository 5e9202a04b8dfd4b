// The kept fields of one contact: ADIF fields (name and value exactly as
// the record held them) that the 125-byte contact cannot hold, or holds
// only shortened or converted. Each field also remembers what the
// contact's own fields gave for that name when it was kept (`derived`, a
// print of that text), so that a later change of the contact in the
// program can be told from the value that came with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/qso_record.h"

namespace kelvo {

struct KeptField {
  std::string name;   // upper case
  std::string value;  // the bytes as they came
  // DerivedPrint of the text the contact's fields gave for `name` when
  // the value was kept; 0 when they gave none.
  std::uint64_t derived = 0;
  bool operator==(const KeptField&) const = default;
};

class KeptFields {
 public:
  const std::vector<KeptField>& All() const { return fields_; }
  bool Empty() const { return fields_.empty(); }
  // The field of that name (any case); nullptr when none.
  const KeptField* Find(std::string_view name) const;
  // Adds the field or replaces the value of one of that name (any case);
  // an empty value removes it.
  void Set(std::string_view name, std::string_view value, std::uint64_t derived);
  bool Remove(std::string_view name);
  void Clear() { fields_.clear(); }

  // The stored form: per field a length byte and the name, the value's
  // length in 7-bit groups (low first, the high bit set on all but the
  // last) and the value, then 0, or 1 and the 64-bit print (little-endian).
  std::string Encode() const;
  // Nullopt when the bytes are not such a form (a damaged store).
  static std::optional<KeptFields> Decode(std::string_view bytes);
  // The same into `into`, whose strings keep their room (a scan decodes
  // every entry into one); false, leaving it empty, for a damaged form.
  static bool DecodeInto(std::string_view bytes, KeptFields& into);
  // True when the bytes are such a form (Decode would read them), without
  // making the fields.
  static bool WellFormed(std::string_view bytes);

  bool operator==(const KeptFields&) const = default;

 private:
  std::vector<KeptField> fields_;
};

// One field in the stored form (Encode) after `out`: `name` upper case.
void AppendKeptField(std::string& out, std::string_view name, std::string_view value,
                     std::uint64_t derived);

// A kept field read in place from its stored form (valid while the bytes
// are), for a scan that only writes the fields out.
struct KeptFieldView {
  std::string_view name, value;
  std::uint64_t derived = 0;
};
// The fields of a stored form into `out`; false (and `out` empty) for a
// damaged form.
bool DecodeKeptFieldViews(std::string_view bytes, std::vector<KeptFieldView>& out);
// The views of `fields`.
void KeptFieldViewsOf(const KeptFields& fields, std::vector<KeptFieldView>& out);

// A print of a contact's call, date and time: the fields that say which
// contact it is, untouched by an edit of anything else and by deleting or
// undeleting it. A kept entry belongs to the contact of its number only
// while the prints agree.
std::uint64_t ContactPrint(const QsoRecord& rec);
// The same print of a contact's stored 125 bytes, read in place.
std::uint64_t ContactPrint(ConstByteSpan raw);

// The print of a field's text for KeptField::derived; 0 for an empty text,
// never 0 otherwise.
std::uint64_t DerivedPrint(std::string_view text);

// An ADIF field name in upper case.
std::string UpperFieldName(std::string_view name);

}  // namespace kelvo
