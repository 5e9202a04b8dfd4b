// ServiceMarks over the store of kept ADIF fields beside the logbook
// (extras/kept_field_store.h): each mark is a kept field of its contact, so
// it follows the contact through edits, pack and merge and goes out with it
// in an ADIF export. The values of the whole logbook (contact 0, the next
// LoTW query's date) belong to no contact and stay in the journal
// (MarksJournal, LOG.SVC).
#pragma once

#include <string>

#include "extras/kept_field_store.h"
#include "logbook/logbook_file.h"
#include "qsl_services/service_marks.h"

namespace kelvo {

class KeptFieldMarks : public ServiceMarks {
 public:
  // The marks of `log`, which is open (for reading, the real-time sender's
  // own reader, or writing) and stays open while this lives.
  explicit KeptFieldMarks(const LogBookFile& log);
  // False when a store or journal that exists cannot be read; Failure says
  // what.
  bool Ok() const { return ok_; }
  const std::string& Failure() const { return failure_; }

  std::string Field(std::int32_t contact, std::string_view name) const override;
  [[nodiscard]] bool Set(const std::vector<MarkChange>& changes) override;
  std::vector<std::int32_t> NotSent(const LogBookFile& log, std::string_view sentField,
                                    std::string_view since) const override;
  std::optional<KeptFields> KeptOf(std::int32_t contact, const QsoRecord& rec) const override {
    return store_.Read(contact, rec);
  }

 private:
  const LogBookFile& log_;
  mutable KeptFieldStore store_;
  MarksJournal whole_;
  bool ok_ = true;
  std::string failure_;
};

}  // namespace kelvo
