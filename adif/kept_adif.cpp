#include "adif/kept_adif.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace kelvo {

namespace {

// The digits of a field's length.
int LengthDigits(std::uint32_t length) {
  int digits = 1;
  for (; length >= 10; length /= 10) ++digits;
  return digits;
}

}  // namespace

bool KeptOverAnyContactValue(std::string_view name) {
  return name == "STATION_CALLSIGN" || name == "QSL_VIA";
}

void KeptAdif::ExportViews(const QsoRecord& rec, std::string_view remark) {
  scratch_.Clear();
  scratch_.MarkFields(true);
  outcome_ = writer_.Write(scratch_, rec, remark);
  // The writer's own form, "<NAME:LENGTH>value" per field, read by where
  // the writer says each field stands.
  const std::string_view text = scratch_.Text();
  views_.clear();
  for (const AdifWriter::FieldMark& m : scratch_.Marks()) {
    const std::size_t end =
        m.begin + 1 + m.name + 1 + static_cast<std::size_t>(LengthDigits(m.value)) + 1 + m.value;
    views_.push_back(
        {text.substr(m.begin + 1, m.name), text.substr(end - m.value, m.value), m.begin, end});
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

namespace {

// A name's bytes in one number, so that the names of a record and of its
// contact's fields are told apart mostly without comparing their bytes:
// of names of one length, those up to eight bytes have a number each.
std::uint64_t NameKey(std::string_view name) {
  const char* p = name.data();
  const std::size_t n = name.size();
  std::uint64_t key = 0;
  if (n >= 8) {
    std::memcpy(&key, p, 8);
  } else if (n >= 4) {  // the first four and the last four, which overlap
    std::uint32_t low = 0, high = 0;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    key = low | static_cast<std::uint64_t>(high) << 32;
  } else if (n > 0) {
    key = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
          static_cast<unsigned char>(p[n - 1]) << 16;
  }
  return key;
}

bool SameName(std::uint64_t keyA, std::string_view a, std::uint64_t keyB, std::string_view b) {
  return keyA == keyB && a.size() == b.size() && (a.size() <= 8 || a == b);
}

}  // namespace

std::size_t KeptAdif::NameSlot(std::uint64_t key, std::size_t size) {
  return static_cast<std::size_t>(((key ^ size) * 0x9E3779B97F4A7C15ull) >> 58);  // of 64
}

template <typename Keep>
void KeptAdif::EachKept(const AdifRecord& record, const QsoRecord& rec, std::string_view remark,
                        Keep&& keep) {
  ExportViews(rec, remark);
  // The names met so far and the contact's fields by name, in tables of
  // 64 slots (a record's names are mostly all different); beyond 32 names
  // each is searched for among the others.
  const bool tables = record.fields.size() <= 32 && views_.size() <= 32;
  if (++generation_ == 0) {
    for (NameSlotEntry& e : seenSlots_) e.generation = 0;
    for (NameSlotEntry& e : viewSlots_) e.generation = 0;
    generation_ = 1;
  }
  viewKeys_.resize(views_.size());
  for (std::size_t v = 0; v < views_.size(); ++v) {
    const std::uint64_t key = viewKeys_[v] = NameKey(views_[v].name);
    if (!tables) continue;
    std::size_t at = NameSlot(key, views_[v].name.size());
    while (viewSlots_[at].generation == generation_ &&
           !SameName(viewSlots_[at].key, views_[viewSlots_[at].index].name, key, views_[v].name))
      at = (at + 1) & 63;
    // The first field of a name is the one the record's field is compared with.
    if (viewSlots_[at].generation != generation_)
      viewSlots_[at] = {key, static_cast<std::uint32_t>(v), generation_};
  }
  fieldKeys_.resize(record.fields.size());
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    const AdifField& field = record.fields[i];
    const std::uint64_t key = fieldKeys_[i] = NameKey(field.name);
    // Only the first field of a name counts, as in the import.
    bool first = true;
    if (tables) {
      std::size_t at = NameSlot(key, field.name.size());
      while (
          seenSlots_[at].generation == generation_ &&
          !SameName(seenSlots_[at].key, record.fields[seenSlots_[at].index].name, key, field.name))
        at = (at + 1) & 63;
      first = seenSlots_[at].generation != generation_;
      if (first) seenSlots_[at] = {key, static_cast<std::uint32_t>(i), generation_};
    } else {
      for (std::size_t j = 0; j < i && first; ++j)
        first = !SameName(fieldKeys_[j], record.fields[j].name, key, field.name);
    }
    if (!first || field.value.empty()) continue;
    const FieldView* given = nullptr;
    if (tables) {
      std::size_t at = NameSlot(key, field.name.size());
      for (; viewSlots_[at].generation == generation_ && given == nullptr; at = (at + 1) & 63)
        if (SameName(viewSlots_[at].key, views_[viewSlots_[at].index].name, key, field.name))
          given = &views_[viewSlots_[at].index];
    } else {
      for (std::size_t v = 0; v < views_.size() && given == nullptr; ++v)
        if (SameName(viewKeys_[v], views_[v].name, key, field.name)) given = &views_[v];
    }
    if (given && given->value == field.value) continue;
    keep(field.name, field.value, DerivedPrint(given ? given->value : std::string_view()));
  }
}

void KeptAdif::KeepFromRecord(const AdifRecord& record, const QsoRecord& rec,
                              std::string_view remark, KeptFields& kept) {
  kept.Clear();
  EachKept(record, rec, remark,
           [&](std::string_view name, std::string_view value, std::uint64_t print) {
             kept.Set(name, value, print);
           });
}

void KeptAdif::EncodeFromRecord(const AdifRecord& record, const QsoRecord& rec,
                                std::string_view remark, std::string& blob) {
  blob.clear();
  // The record's names are upper case already: each first of its name
  // goes in as KeptFields::Set would put it.
  EachKept(record, rec, remark,
           [&](std::string_view name, std::string_view value, std::uint64_t print) {
             AppendKeptField(blob, name, value, print);
           });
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
  KeptFieldViewsOf(kept, keptViews_);
  return Write(out, rec, remark, keptViews_);
}

ContactWriter::Outcome KeptAdif::Write(AdifWriter& out, const QsoRecord& rec,
                                       std::string_view remark,
                                       const std::vector<KeptFieldView>& all) {
  ExportViews(rec, remark);
  if (outcome_ == ContactWriter::Outcome::LeftOut) return outcome_;
  used_.assign(all.size(), false);
  // As Merged, written straight from the views: in the tagged form each
  // run of the contact's own fields is copied as the writer made it.
  const std::string_view text = scratch_.Text();
  const bool tagged = !out.Xml();
  std::size_t run = 0;  // the first view of the run not yet written
  auto flush = [&](std::size_t upTo) {
    if (run < upTo)
      out.TaggedFields(text.substr(views_[run].begin, views_[upTo - 1].end - views_[run].begin));
    run = upTo + 1;
  };
  // Names are told apart by length and first letter before their bytes.
  auto keyOf = [](std::string_view name) {
    return name.empty()
               ? 0u
               : static_cast<unsigned>(name.size() << 8 | static_cast<unsigned char>(name[0]));
  };
  // A bit of each kept name's key: most of the contact's own fields have
  // no kept field, and are passed by one test.
  auto bitOf = [](unsigned key) { return std::uint64_t{1} << ((key ^ (key >> 8) * 7) & 63); };
  keys_.clear();
  std::uint64_t keptBits = 0;
  for (const KeptFieldView& k : all) {
    keys_.push_back(keyOf(k.name));
    keptBits |= bitOf(keys_.back());
  }
  for (std::size_t v = 0; v < views_.size(); ++v) {
    const FieldView& view = views_[v];
    const KeptFieldView* k = nullptr;
    const unsigned key = keyOf(view.name);
    if ((keptBits & bitOf(key)) != 0)
      for (std::size_t i = 0; i < all.size(); ++i)
        if (keys_[i] == key && all[i].name == view.name) {
          k = &all[i];
          used_[i] = true;
        }
    const bool stands =
        k && (k->derived == DerivedPrint(view.value) || KeptOverAnyContactValue(view.name));
    if (tagged && !stands) continue;
    if (tagged) flush(v);
    out.Field(view.name, stands ? k->value : view.value);
  }
  if (tagged) flush(views_.size());
  for (std::size_t i = 0; i < all.size(); ++i)
    if (!used_[i] && (all[i].derived == 0 || KeptOverAnyContactValue(all[i].name)))
      out.Field(all[i].name, all[i].value);
  out.EndRecord();
  return outcome_;
}

}  // namespace kelvo
