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
  more_ = cursor_->Next(next_);
  return true;
}

ContactWriter::Outcome ExportKeeper::Write(AdifWriter& out, std::int32_t number,
                                           const QsoRecord& rec, std::string_view remark) {
  while (more_ && next_.number < number) more_ = cursor_->Next(next_);
  if (more_ && next_.number == number && !next_.damaged && next_.BelongsTo(rec))
    return adif_.Write(out, rec, remark, next_.fields);
  return adif_.Write(out, rec, remark);
}

}  // namespace kelvo
