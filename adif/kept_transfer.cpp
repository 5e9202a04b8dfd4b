#include "adif/kept_transfer.h"

namespace kelvo {

ImportKeeper::ImportKeeper(ImportContext& ctx)
    : ctx_(ctx),
      tables_{ctx.counting.bands, ctx.counting.countries, ctx.dxcc, ctx.qslManager, {}},
      adif_(tables_) {}

bool ImportKeeper::Open() {
  return store_.Open(ctx_.log, KeptFieldStore::Access::Write) && store_.Begin();
}

bool ImportKeeper::Batched() {
  if (++inBatch_ < kBatch) return true;
  inBatch_ = 0;
  return store_.Commit() && store_.Begin();
}

bool ImportKeeper::BeforeStore(const AdifRecord& record, const EntryForm& form,
                               std::int32_t number) {
  FormToRecord(form, rec_, remark_);
  adif_.KeepFromRecord(record, rec_, remark_, kept_);
  if (kept_.Empty()) return true;
  return store_.Put(number, rec_, kept_) && Batched();
}

bool ImportKeeper::StoreKept(std::int32_t number, std::uint64_t print, const std::string& blob) {
  if (blob.empty()) return true;
  return store_.PutStored(number, print, blob) && Batched();
}

void KeepAhead(KeptAdif& adif, const AdifRecord& record, const EntryForm& form, QsoRecord& rec,
               std::string& remark, KeptFields& kept, std::string& blob, std::uint64_t& print) {
  FormToRecord(form, rec, remark);
  adif.KeepFromRecord(record, rec, remark, kept);
  blob.clear();
  print = 0;
  if (kept.Empty()) return;
  blob = kept.Encode();
  print = ContactPrint(rec);
}

bool ImportKeeper::OnDuplicate(const AdifRecord& record, std::int32_t number) {
  if (!ctx_.log.ReadContact(number, rec_, remark_)) return true;
  if (store_.Read(number, rec_)) return true;
  adif_.KeepFromRecord(record, rec_, remark_, kept_);
  if (kept_.Empty()) return true;
  return store_.Put(number, rec_, kept_) && Batched();
}

bool ImportKeeper::Finish() { return store_.Commit(); }

bool ExportKeeper::Open(const LogBookFile& log) {
  if (!store_.Open(log, KeptFieldStore::Access::Read)) return false;
  cursor_.emplace(store_.Entries());
  more_ = cursor_->NextStored(next_, nextBlob_);
  return true;
}

ContactWriter::Outcome ExportKeeper::Write(AdifWriter& out, std::int32_t number,
                                           const QsoRecord& rec, std::string_view remark) {
  while (more_ && next_.number < number) more_ = cursor_->NextStored(next_, nextBlob_);
  if (more_ && next_.number == number && next_.BelongsTo(rec) &&
      DecodeKeptFieldViews(nextBlob_, fields_))
    return adif_.Write(out, rec, remark, fields_);
  return adif_.Write(out, rec, remark);
}

bool KeptFieldEditor::Load(const LogBookFile& log, std::int32_t n) {
  number_ = n;
  if (!log.ReadContact(n, rec_, remark_)) {
    failure_ = "contact " + std::to_string(n) + " cannot be read";
    return false;
  }
  KeptFieldStore store;
  if (!store.Open(log, KeptFieldStore::Access::Read)) {
    failure_ = store.Failure();
    return false;
  }
  kept_ = store.Read(n, rec_).value_or(KeptFields{});
  merged_ = adif_.Merged(rec_, remark_, kept_);
  return true;
}

std::string KeptFieldEditor::Value(std::string_view name) const {
  for (const ExportedField& f : merged_)
    if (f.name == name) return f.value;
  return {};
}

bool KeptFieldEditor::Store(const LogBookFile& log,
                            const std::vector<std::pair<std::string, std::string>>& typed) {
  bool changed = false;
  for (const auto& [name, value] : typed) {
    if (value == Value(name)) continue;
    adif_.Set(kept_, rec_, remark_, name, value);
    changed = true;
  }
  if (!changed) return true;
  KeptFieldStore store;
  if (!store.Open(log, KeptFieldStore::Access::Write) || !store.Put(number_, rec_, kept_)) {
    failure_ = store.Failure();
    return false;
  }
  merged_ = adif_.Merged(rec_, remark_, kept_);
  return true;
}

}  // namespace kelvo
