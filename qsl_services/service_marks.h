// The marks the services leave on contacts (LOTW_QSL_SENT, LOTW_QSLSDATE,
// LOTW_QSL_RCVD, LOTW_QSLRDATE, CLUBLOG_QSO_UPLOAD_STATUS ...): named ADIF
// fields kept per contact beside the logbook, and a few values kept for the
// whole logbook (the date of the last LoTW confirmation fetched). The
// services see them only through ServiceMarks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "extras/kept_fields.h"
#include "logbook/logbook_file.h"

namespace kelvo {

inline constexpr const char* kLotwSent = "LOTW_QSL_SENT";
inline constexpr const char* kLotwSentDate = "LOTW_QSLSDATE";
inline constexpr const char* kLotwReceived = "LOTW_QSL_RCVD";
inline constexpr const char* kLotwReceivedDate = "LOTW_QSLRDATE";
inline constexpr const char* kClubLogStatus = "CLUBLOG_QSO_UPLOAD_STATUS";
inline constexpr const char* kClubLogDate = "CLUBLOG_QSO_UPLOAD_DATE";
// A value of the whole logbook: the APP_LoTW_LASTQSL of the last report.
inline constexpr const char* kLotwLastQsl = "APP_LoTW_LASTQSL";

// Contact 0 stands for the logbook as a whole.
inline constexpr std::int32_t kWholeLogbook = 0;

struct MarkChange {
  std::int32_t contact = 0;
  std::string name;   // upper case
  std::string value;  // printable text; empty removes the field
};

class ServiceMarks {
 public:
  virtual ~ServiceMarks() = default;
  // The value of field `name` (upper case) of contact n, empty when none.
  virtual std::string Field(std::int32_t contact, std::string_view name) const = 0;
  // Makes every change, all of them or none: true once they are on disk.
  [[nodiscard]] virtual bool Set(const std::vector<MarkChange>& changes) = 0;
  // The contacts not marked deleted whose field `sentField` is not Y, in
  // logbook order; with `since` (YYYYMMDD, empty for all) only those of
  // that day or later. This one asks Field of every contact; a store that
  // can list its marks faster does so.
  virtual std::vector<std::int32_t> NotSent(const LogBookFile& log, std::string_view sentField,
                                            std::string_view since) const;
  // The kept ADIF fields of contact n (as `rec`), for writing the contact
  // as it came (FT8 rather than the logbook's PCK); none by default.
  virtual std::optional<KeptFields> KeptOf(std::int32_t contact, const QsoRecord& rec) const {
    (void)contact;
    (void)rec;
    return std::nullopt;
  }
};

// A store of its own beside the logbook (LOG.SVC): an append-only journal
// of changes, each batch closed by a commit line and synced, so a kill at
// any moment leaves every committed batch whole and none half made (lines
// after the last commit line are ignored on reading, and cut off before the
// next batch is written).
class MarksJournal : public ServiceMarks {
 public:
  // The journal of the logbook at `logPath`; read now (a missing journal is
  // an empty one). False from Ok() when it exists and cannot be read.
  explicit MarksJournal(const std::string& logPath);
  static std::string PathFor(const std::string& logPath);
  bool Ok() const { return ok_; }

  // As of the last Load or Set: another writer's later changes are taken
  // at the next Set.
  std::string Field(std::int32_t contact, std::string_view name) const override;
  [[nodiscard]] bool Set(const std::vector<MarkChange>& changes) override;

 private:
  void Load();
  // Applies the committed batches of `text`, which starts at
  // committedBytes_, and moves committedBytes_ past the last of them.
  void TakeCommitted(std::string_view text);
  void Apply(const MarkChange& change);

  std::string path_;
  bool ok_ = true;
  std::int64_t committedBytes_ = 0;  // the journal's length up to its last commit line
  std::unordered_map<std::int32_t, std::vector<std::pair<std::string, std::string>>> fields_;
};

// True for "Y" in any case.
bool IsYes(std::string_view value);

// store.NotSent(log, sentField, since).
std::vector<std::int32_t> ContactsNotSent(const LogBookFile& log, const ServiceMarks& store,
                                          std::string_view sentField, std::string_view since = {});

// "YYYYMMDD" of a contact's two-digit year (1950-2049), month and day.
std::string ContactDate(std::uint8_t year, std::uint8_t month, std::uint8_t day);

// A date given as YYYYMMDD or YYYY-MM-DD, as YYYYMMDD; empty when it is
// neither or no calendar date.
std::string ParseDateArgument(std::string_view text);

}  // namespace kelvo
