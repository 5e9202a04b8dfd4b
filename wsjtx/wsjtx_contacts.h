// Contacts from WSJT-X: the one contact that a "QSO Logged" message and
// its "Logged ADIF" twin stand for, and that contact stored in the open
// logbook as a contact saved in the record edit dialog is (country lookup,
// duplicate check, statistics, remark), without asking anyone. A contact
// the logbook cannot take goes to a pending ADIF file beside it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "adif/contact_fields.h"
#include "adif/dxcc_numbers.h"
#include "adif/kept_adif.h"
#include "adif/record_country.h"
#include "adif/unattended_chooser.h"
#include "extras/kept_field_store.h"
#include "lists/country_list.h"
#include "lists/country_lookup.h"
#include "logbook/logbook_file.h"
#include "setup/band_mode_tables.h"
#include "spots/spot_status.h"
#include "summary/log_summary.h"
#include "wsjtx/wsjtx_message.h"

namespace kelvo {

// The one-record ADIF file of a "QSO Logged" message, with the fields
// WSJT-X writes into its own "Logged ADIF".
std::string QsoLoggedAdif(const WsjtxQsoLogged& m);

// Calls `take` with the first record of an ADIF text (with or without a
// header); false when the text holds none.
bool ReadAdifText(std::string_view text, const std::function<void(const AdifRecord&)>& take);

struct WsjtxContact {
  std::string client;  // the id of the client that logged it
  std::string adif;    // a one-record ADIF file
};

// WSJT-X sends a "QSO Logged" and a "Logged ADIF" for each contact, in
// either order, within milliseconds. The ADIF record is preferred (it holds
// every field the client knows); a "QSO Logged" whose twin does not come
// within kWaitMs is taken alone. A message whose contact (client, call,
// date and start minute) was already taken in the last kRememberMs is the
// twin of that contact and is dropped.
class ContactPairing {
 public:
  static constexpr std::int64_t kWaitMs = 1500;
  static constexpr std::int64_t kRememberMs = 10 * 60 * 1000;
  static constexpr std::size_t kMostRemembered = 512;

  // False, and nothing kept, for a message that holds no contact (no
  // record, or a record without a call).
  bool QsoLogged(const std::string& client, const WsjtxQsoLogged& m, std::int64_t nowMs);
  bool LoggedAdif(const std::string& client, const std::string& adif, std::int64_t nowMs);
  // The contacts to store now, in the order they came.
  std::vector<WsjtxContact> Ready(std::int64_t nowMs);
  // When the next waiting "QSO Logged" is due, -1 when none waits.
  std::int64_t NextDueMs() const;

 private:
  struct Waiting {
    std::string key;
    WsjtxContact contact;
    std::int64_t dueMs;
  };
  bool Taken(const std::string& key, std::int64_t nowMs);
  void Remember(const std::string& key, std::int64_t nowMs);

  std::deque<Waiting> waiting_;
  std::vector<WsjtxContact> ready_;
  std::deque<std::pair<std::string, std::int64_t>> taken_;  // oldest first
};

// What logging reads and writes; all owned by the caller. The logbook may
// be closed (the terminal runs): a contact then waits in the pending file.
struct WsjtxLogContext {
  LogBookFile& log;
  LogSummary& summary;
  const CountryList& countries;
  const BandTable& bands;
  const ModeTable& modes;
  const NameLists& lists;
  const DxccNumbers& dxcc;
  // The operator's mapping file (ADIFMODE.TXT): WSJT-X's modes the
  // logbook has no name for go by ADIF's mode groups (FT8 is DATA: PCK).
  ModeOverrides modeMappings;
};

struct LoggedContact {
  bool stored = false;                      // in the logbook and counted
  std::int32_t number = 0;                  // its contact number, when stored
  bool pending = false;                     // not stored: appended to the pending file
  bool duplicate = false;                   // the call was worked on this band and mode before
  std::string call, freq, mode;             // mode: the client's name (FT8), not the logbook's
  std::string country;                      // empty when the prefix names none
  SpotStatus status = SpotStatus::Unknown;  // before this contact
  std::string problem;                      // why it was not stored (and, if so, not kept either)
};

// "LOG.pending.adi" beside "LOG.KLV".
std::string PendingPathFor(const std::string& logPath);
// Appends a record to the pending file (an ADIF header first when the file
// is new) and syncs it; false when it could not be written.
bool AppendPending(const std::string& pendingPath, std::string_view record);

// The row-24 line: "Logged JA1XYZ 14.074 FT8 - NEW COUNTRY Japan" (or NEW
// BAND, NEW MODE), "Logged W1AW 14.074 FT8 - DUPE", or what went wrong. `dash` stands
// between the contact and its news.
std::string LoggedText(const LoggedContact& c, std::string_view dash);

class WsjtxLogger {
 public:
  explicit WsjtxLogger(const WsjtxLogContext& ctx)
      : ctx_(ctx),
        named_(ctx.countries, ctx.dxcc),
        tables_{ctx.bands, ctx.countries, ctx.dxcc, {}, {}},
        keptAdif_(tables_) {}
  // Stores one contact; every path that does not store it keeps it in the
  // pending file (unless that too failed, which `problem` says).
  LoggedContact Log(const WsjtxContact& contact);
  // The logbook was closed, opened again or another one opened: the store
  // of kept fields is let go (it is opened again with the next contact).
  void LetGoOfStore() { store_.Close(); }

 private:
  void FollowLogBook();
  std::string WorkedKey(std::string_view call, int band, int mode) const;
  LoggedContact Keep(const WsjtxContact& contact, LoggedContact c, std::string why);
  // Stores the record; empty when done, else why not.
  std::string Store(const AdifRecord& record, LoggedContact& c);

  WsjtxLogContext ctx_;
  CheckState checks_;
  CountryLookupState lookup_;
  UnattendedChooser chooser_;
  CountryCandidates candidates_;
  ContactRead read_;
  RecordCountries named_;
  // The kept fields: the store beside the open logbook, open from the
  // first contact on, and what a record keeps.
  ExportTables tables_;
  KeptAdif keptAdif_;
  KeptFieldStore store_;
  std::string storeOf_;  // the logbook the store belongs to
  KeptFields kept_;
  QsoRecord rec_;
  std::string remark_;
  // Call, band and mode of every live contact up to indexedTo_, for the
  // duplicate check; the contacts appended since are added before each use.
  std::unordered_set<std::string> worked_;
  std::int32_t indexedTo_ = 0;
  std::string path_;  // the logbook worked_ belongs to
};

}  // namespace kelvo
