// ADIF and the kept fields of contacts (extras/): which fields of an
// imported record are kept beside the contact, and what a contact with
// kept fields is written as. A kept field is written back byte for byte as
// long as the contact's own fields still give for its name what they gave
// when it was kept; once the operator changed that field of the contact,
// the contact's own value is written instead.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "adif/adif_reader.h"
#include "adif/adif_writer.h"
#include "adif/contact_fields.h"
#include "extras/kept_fields.h"

namespace kelvo {

// A field as export writes it.
struct ExportedField {
  std::string name;
  std::string value;
  bool operator==(const ExportedField&) const = default;
};

class KeptAdif {
 public:
  explicit KeptAdif(const ExportTables& tables) : writer_(tables) {}

  // The contact's fields as export writes them without kept fields, in
  // that order (valid until the next call).
  const std::vector<ExportedField>& Exported(const QsoRecord& rec, std::string_view remark);

  // Into `kept`: every non-empty field of `record` (the first of each
  // name) that the contact `rec` with `remark`, made from it, does not
  // give back byte for byte. Empty when the contact gives every field back.
  void KeepFromRecord(const AdifRecord& record, const QsoRecord& rec, std::string_view remark,
                      KeptFields& kept);

  // The same, straight into the stored form (KeptFields::Encode) in
  // `blob`: empty when the contact gives every field back.
  void EncodeFromRecord(const AdifRecord& record, const QsoRecord& rec, std::string_view remark,
                        std::string& blob);

  // Sets field `name` of a contact to `value` (empty: no such field), as
  // what the operator or a program gives it, whatever the contact gives
  // for it now: written back until that field of the contact changes.
  void Set(KeptFields& kept, const QsoRecord& rec, std::string_view remark, std::string_view name,
           std::string_view value);

  // Every field the contact is written with: its own, each replaced by a
  // kept one that still stands, then the kept fields the contact has no
  // field for, in their order.
  std::vector<ExportedField> Merged(const QsoRecord& rec, std::string_view remark,
                                    const KeptFields& kept);

  // The contact as one ADIF record, with its kept fields; nothing when
  // the contact is left out (ContactWriter::Write).
  ContactWriter::Outcome Write(AdifWriter& out, const QsoRecord& rec, std::string_view remark,
                               const KeptFields& kept);
  ContactWriter::Outcome Write(AdifWriter& out, const QsoRecord& rec, std::string_view remark,
                               const std::vector<KeptFieldView>& kept);
  // The same without kept fields.
  ContactWriter::Outcome Write(AdifWriter& out, const QsoRecord& rec, std::string_view remark) {
    return writer_.Write(out, rec, remark);
  }
  // Why the last contact was corrected or left out.
  const std::string& Why() const { return writer_.Why(); }

 private:
  struct FieldView {
    std::string_view name, value;
    std::size_t begin, end;  // the field's "<" and the end of its value in scratch_
  };
  // The contact's own fields into views_, which point into scratch_.
  void ExportViews(const QsoRecord& rec, std::string_view remark);
  const FieldView* ViewOf(std::string_view name) const;
  // keep(name, value, print) for each field of `record` that the contact
  // made from it does not give back (KeepFromRecord), in the record's order.
  template <typename Keep>
  void EachKept(const AdifRecord& record, const QsoRecord& rec, std::string_view remark,
                Keep&& keep);

  ContactWriter writer_;
  AdifWriter scratch_;
  std::vector<FieldView> views_;
  std::vector<ExportedField> fields_;
  ContactWriter::Outcome outcome_ = ContactWriter::Outcome::Written;  // of the last Exported
  std::vector<bool> used_;
  std::vector<KeptFieldView> keptViews_;
  std::vector<unsigned> keys_;                       // of the kept fields being written
  std::vector<std::uint64_t> viewKeys_, fieldKeys_;  // of EachKept's names
  struct NameSlotEntry {
    std::uint64_t key = 0;
    std::uint32_t index = 0;       // of the field or view
    std::uint32_t generation = 0;  // the slot is used when it is generation_
  };
  static std::size_t NameSlot(std::uint64_t key, std::size_t size);
  std::array<NameSlotEntry, 64> seenSlots_{}, viewSlots_{};
  std::uint32_t generation_ = 0;
};

// True for a field the contact's fields do not decide (the operator's own
// call, the QSL manager list's manager): a kept value of it always stands.
bool KeptOverAnyContactValue(std::string_view name);

}  // namespace kelvo
