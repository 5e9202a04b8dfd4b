#include "adif/kept_adif.h"

#include <charconv>

namespace kelvo {

bool KeptOverAnyContactValue(std::string_view name) {
  return name == "STATION_CALLSIGN" || name == "QSL_VIA";
}

void KeptAdif::ExportViews(const QsoRecord& rec, std::string_view remark) {
  scratch_.Clear();
  outcome_ = writer_.Write(scratch_, rec, remark);
  // The writer's own form: " <NAME:LENGTH>value" per field, then <EOR>.
  const std::string_view text = scratch_.Text();
  views_.clear();
  std::size_t at = text.find('<');
  while (at != std::string_view::npos) {
    const std::size_t colon = text.find(':', at);
    const std::size_t close = text.find('>', at);
    if (colon == std::string_view::npos || close == std::string_view::npos || colon > close) break;
    std::size_t length = 0;
    std::from_chars(text.data() + colon + 1, text.data() + close, length);
    views_.push_back({text.substr(at + 1, colon - at - 1), text.substr(close + 1, length)});
    at = text.find('<', close + 1 + length);
  }
}

const KeptAdif::FieldView* KeptAdif::ViewOf(std::string_view name) const {
  for (const FieldView& v : views_)
    if (v.name == name) return &v;
  return nullptr;
}

const std::vector<ExportedField>& KeptAdif::Exported(const QsoRecord& rec,
                                                     std::string_view remark) {
  ExportViews(rec, remark);
  fields_.resize(views_.size());
  for (std::size_t i = 0; i < views_.size(); ++i) {
    fields_[i].name.assign(views_[i].name);
    fields_[i].value.assign(views_[i].value);
  }
  return fields_;
}

void KeptAdif::KeepFromRecord(const AdifRecord& record, const QsoRecord& rec,
                              std::string_view remark, KeptFields& kept) {
  kept.Clear();
  ExportViews(rec, remark);
  for (const AdifField& field : record.fields) {
    if (field.value.empty()) continue;
    // Only the first field of a name counts, as in the import.
    if (record.Find(field.name) != &field) continue;
    const FieldView* given = ViewOf(field.name);
    if (given && given->value == field.value) continue;
    kept.Set(field.name, field.value, DerivedPrint(given ? given->value : std::string_view()));
  }
}

void KeptAdif::Set(KeptFields& kept, const QsoRecord& rec, std::string_view remark,
                   std::string_view name, std::string_view value) {
  const std::string upper = UpperFieldName(name);
  std::string_view given;
  for (const ExportedField& e : Exported(rec, remark))
    if (e.name == upper) given = e.value;
  // What the contact gives itself needs no keeping.
  if (value == given && !KeptOverAnyContactValue(upper)) {
    kept.Remove(upper);
    return;
  }
  kept.Set(upper, value, DerivedPrint(given));
}

std::vector<ExportedField> KeptAdif::Merged(const QsoRecord& rec, std::string_view remark,
                                            const KeptFields& kept) {
  std::vector<ExportedField> out;
  const std::vector<KeptField>& all = kept.All();
  used_.assign(all.size(), false);
  for (const ExportedField& e : Exported(rec, remark)) {
    const KeptField* k = nullptr;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].name == e.name) {
        k = &all[i];
        used_[i] = true;
      }
    const bool stands =
        k && (k->derived == DerivedPrint(e.value) || KeptOverAnyContactValue(e.name));
    out.push_back(stands ? ExportedField{e.name, k->value} : e);
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (used_[i]) continue;
    // A field the contact gave when it was kept and gives no more was
    // emptied by the operator.
    if (all[i].derived == 0 || KeptOverAnyContactValue(all[i].name))
      out.push_back({all[i].name, all[i].value});
  }
  return out;
}

ContactWriter::Outcome KeptAdif::Write(AdifWriter& out, const QsoRecord& rec,
                                       std::string_view remark, const KeptFields& kept) {
  ExportViews(rec, remark);
  if (outcome_ == ContactWriter::Outcome::LeftOut) return outcome_;
  const std::vector<KeptField>& all = kept.All();
  used_.assign(all.size(), false);
  // As Merged, written straight from the views.
  for (const FieldView& v : views_) {
    const KeptField* k = nullptr;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].name == v.name) {
        k = &all[i];
        used_[i] = true;
      }
    const bool stands =
        k && (k->derived == DerivedPrint(v.value) || KeptOverAnyContactValue(v.name));
    out.Field(v.name, stands ? std::string_view(k->value) : v.value);
  }
  for (std::size_t i = 0; i < all.size(); ++i)
    if (!used_[i] && (all[i].derived == 0 || KeptOverAnyContactValue(all[i].name)))
      out.Field(all[i].name, all[i].value);
  out.EndRecord();
  return outcome_;
}

}  // namespace kelvo
