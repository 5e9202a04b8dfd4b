#include "wsjtx/wsjtx_contacts.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "adif/adif_reader.h"
#include "adif/adif_text.h"
#include "adif/adif_writer.h"
#include "summary/summary_update.h"

namespace kelvo {

namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string Digits(int value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width)
    s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
  return s;
}

// The client, call, date and start minute a contact is known by.
std::string ContactKey(std::string_view client, std::string_view call, std::string_view date,
                       std::string_view timeOn) {
  std::string key(client);
  key += '\n';
  key += Upper(call);
  key += '\n';
  key += date;
  key += '\n';
  key += timeOn.substr(0, 4);
  return key;
}

// Empty when the text holds no record with a call: no contact at all.
std::string KeyOfAdif(const std::string& client, const std::string& adif) {
  std::string key;
  ReadAdifText(adif, [&](const AdifRecord& r) {
    if (!r.Value("CALL").empty())
      key = ContactKey(client, r.Value("CALL"), r.Value("QSO_DATE"), r.Value("TIME_ON"));
  });
  return key;
}

// The ADIF mode of a mode name as WSJT-X writes it: the modes ADIF lists
// as submodes go under their mode.
std::pair<std::string, std::string> AdifModeOf(const std::string& mode) {
  static const char* const kMfsk[] = {"FT4", "FST4", "FST4W", "Q65", "JS8"};
  for (const char* m : kMfsk)
    if (mode == m) return {"MFSK", mode};
  return {mode, ""};
}

}  // namespace

std::string QsoLoggedAdif(const WsjtxQsoLogged& m) {
  AdifWriter w;
  w.Header("WSJT-X contact", DateTime{});
  w.Field("CALL", m.dxCall);
  w.Field("GRIDSQUARE", m.dxGrid);
  const auto [mode, submode] = AdifModeOf(m.mode);
  w.Field("MODE", mode);
  w.Field("SUBMODE", submode);
  w.Field("RST_SENT", m.reportSent);
  w.Field("RST_RCVD", m.reportReceived);
  auto dateTime = [&](const WsjtxDateTime& t, const char* dateField, const char* timeField) {
    const std::optional<CivilTime> c = ToCivil(t);
    if (!c) return;
    w.Field(dateField, Digits(c->year, 4) + Digits(c->month, 2) + Digits(c->day, 2));
    w.Field(timeField, Digits(c->hour, 2) + Digits(c->minute, 2) + Digits(c->second, 2));
  };
  dateTime(m.timeOn, "QSO_DATE", "TIME_ON");
  dateTime(m.timeOff, "QSO_DATE_OFF", "TIME_OFF");
  if (m.txHz > 0) {
    char mhz[32];
    std::snprintf(mhz, sizeof mhz, "%llu.%06llu", static_cast<unsigned long long>(m.txHz / 1000000),
                  static_cast<unsigned long long>(m.txHz % 1000000));
    w.Field("FREQ", mhz);
  }
  w.Field("STATION_CALLSIGN", m.myCall);
  w.Field("MY_GRIDSQUARE", m.myGrid);
  w.Field("OPERATOR", m.operatorCall);
  w.Field("NAME", m.name);
  w.Field("TX_PWR", m.txPower);
  w.Field("COMMENT", m.comments);
  w.Field("STX_STRING", m.exchangeSent);
  w.Field("SRX_STRING", m.exchangeReceived);
  w.Field("PROP_MODE", m.propagationMode);
  w.EndRecord();
  return std::string(w.Text());
}

bool ReadAdifText(std::string_view text, const std::function<void(const AdifRecord&)>& take) {
  // The reader reads a descriptor; a file in memory gives it the text.
  const int fd = memfd_create("wsjtx-adif", MFD_CLOEXEC);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  bool found = false;
  {
    AdifReader reader(fd);
    AdifRecord record;
    if (reader.Next(record)) {
      found = true;
      take(record);
    }
  }
  close(fd);
  return found;
}

// --- pairing ---------------------------------------------------------------

bool ContactPairing::Taken(const std::string& key, std::int64_t nowMs) {
  while (!taken_.empty() &&
         (nowMs - taken_.front().second > kRememberMs || taken_.size() > kMostRemembered))
    taken_.pop_front();
  for (const auto& [k, at] : taken_)
    if (k == key) return true;
  return false;
}

void ContactPairing::Remember(const std::string& key, std::int64_t nowMs) {
  taken_.emplace_back(key, nowMs);
}

bool ContactPairing::QsoLogged(const std::string& client, const WsjtxQsoLogged& m,
                               std::int64_t nowMs) {
  WsjtxContact contact{client, QsoLoggedAdif(m)};
  const std::string key = KeyOfAdif(client, contact.adif);
  if (key.empty()) return false;
  if (Taken(key, nowMs)) return true;  // its ADIF twin came first
  for (const Waiting& w : waiting_)
    if (w.key == key) return true;  // sent twice
  waiting_.push_back({key, std::move(contact), nowMs + kWaitMs});
  return true;
}

bool ContactPairing::LoggedAdif(const std::string& client, const std::string& adif,
                                std::int64_t nowMs) {
  const std::string key = KeyOfAdif(client, adif);
  if (key.empty()) return false;
  if (Taken(key, nowMs)) return true;
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
    if (it->key == key) {
      // Its "QSO Logged" twin: the ADIF record takes its turn.
      waiting_.erase(it);
      break;
    }
  Remember(key, nowMs);
  ready_.push_back({client, adif});
  return true;
}

std::vector<WsjtxContact> ContactPairing::Ready(std::int64_t nowMs) {
  // A waiting contact goes in order with the ones that became ready after
  // it only once it is due; contacts are seconds apart, so order by arrival
  // of what is ready suffices.
  while (!waiting_.empty() && waiting_.front().dueMs <= nowMs) {
    Remember(waiting_.front().key, nowMs);
    ready_.push_back(std::move(waiting_.front().contact));
    waiting_.pop_front();
  }
  std::vector<WsjtxContact> out;
  out.swap(ready_);
  return out;
}

std::int64_t ContactPairing::NextDueMs() const {
  return waiting_.empty() ? -1 : waiting_.front().dueMs;
}

// --- the pending file --------------------------------------------------------

std::string PendingPathFor(const std::string& logPath) {
  std::string base = logPath;
  const auto slash = base.rfind('/');
  const auto dot = base.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
  return base + ".pending.adi";
}

bool AppendPending(const std::string& pendingPath, std::string_view record) {
  const int fd = open(pendingPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat st {};
  std::string text;
  if (fstat(fd, &st) == 0 && st.st_size == 0)
    text = std::string("Contacts from WSJT-X that the logbook could not take; import them.\n") +
           "<ADIF_VER:" + std::to_string(std::string_view(kAdifVersion).size()) + ">" +
           kAdifVersion + " <PROGRAMID:" + std::to_string(std::string_view(kAdifProgramId).size()) +
           ">" + kAdifProgramId + " <EOH>\n";
  text += record;
  text += "\n";
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<std::size_t>(n);
  }
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  return ok;
}

std::string LoggedText(const LoggedContact& c, std::string_view dash) {
  std::string what = c.call;
  if (!c.freq.empty()) what += " " + c.freq;
  if (!c.mode.empty()) what += " " + c.mode;
  if (!c.stored) {
    if (c.pending) return "Not logged " + what + ": " + c.problem + " - kept to import";
    return "LOST " + what + ": " + c.problem;
  }
  // A contact tells what it added to the award statistics; a repeat of
  // one already in the logbook says only that.
  std::string news;
  if (c.duplicate) {
    news = "DUPE";
  } else if (c.status == SpotStatus::NewCountry || c.status == SpotStatus::NewBand ||
             c.status == SpotStatus::NewMode) {
    news = std::string(StatusText(c.status));
    if (!c.country.empty()) news += " " + c.country;
  }
  return "Logged " + what + (news.empty() ? "" : " " + std::string(dash) + " " + news);
}

// --- logging -------------------------------------------------------------------

std::string WsjtxLogger::WorkedKey(std::string_view call, int band, int mode) const {
  std::string key = Upper(call);
  key += '\n';
  key += static_cast<char>('A' + band);
  key += static_cast<char>('A' + mode);
  return key;
}

void WsjtxLogger::FollowLogBook() {
  LogBookFile& log = ctx_.log;
  if (log.LogPath() != path_ || log.NextRecordNo() <= indexedTo_) {
    // Another logbook, or this one shorter than it was (packed): afresh.
    worked_.clear();
    indexedTo_ = 0;
    path_ = log.LogPath();
  }
  if (indexedTo_ + 1 >= log.NextRecordNo()) return;
  CheckState state;
  QsoScanner scan = log.Scan(indexedTo_ + 1);
  while (scan.Next()) {
    const QsoRecord& rec = scan.Record();
    if (!rec.Deleted()) {
      CheckFreq(rec.Freq, ctx_.bands, state);
      CheckMode(rec.Mode, ctx_.lists, state);
      worked_.insert(WorkedKey(rec.Call, state.CurrentBand, state.CurrentMode));
    }
    indexedTo_ = scan.Number();
  }
  indexedTo_ = log.NextRecordNo() - 1;
}

std::string WsjtxLogger::Store(const AdifRecord& record, LoggedContact& c) {
  const ImportTables tables{ctx_.bands, ctx_.modes, ctx_.lists, ctx_.modeMappings};
  ReadContact(record, tables, checks_, read_);
  c.call = Upper(record.Value("CALL"));
  std::string_view mode = record.Value("SUBMODE");
  if (mode.empty()) mode = record.Value("MODE");
  c.mode = Upper(mode);
  c.freq = read_.form.freq;
  if (read_.rejected) return read_.rejection.text;
  if (!ctx_.log.LogIsOpen() || ctx_.log.ReadOnly()) return "the logbook is not open for writing";
  FollowLogBook();

  // The country as an imported record finds it (its DXCC number or COUNTRY
  // first), the lookup the session's own and nobody asked.
  const NamedCountry named =
      named_.Find(read_.form.call, read_.country, read_.cqZone, read_.ituZone, read_.dxcc);
  if (named.unlistedDxcc) {
    lookup_.Reset();
    static_cast<CountryFields&>(lookup_.current) = PrefillNewCountry(read_.form.call);
  } else if (named.entry != nullptr) {
    static_cast<CountryFields&>(lookup_.current) = *named.entry;
    lookup_.found = true;
    lookup_.lastKey.assign(std::string_view(read_.form.call).substr(0, kLastKeyWidth));
  } else {
    lookup_.lastKey.clear();
    LookupByName(ctx_.countries, read_.form.call, read_.country, read_.cqZone, read_.ituZone,
                 lookup_, candidates_, chooser_);
  }
  if (lookup_.found) {
    c.country = lookup_.current.name;
    c.status = StatusAgainst(ctx_.summary, c.country, read_.band, read_.mode);
  }
  const std::string worked = WorkedKey(read_.form.call, read_.band, read_.mode);
  c.duplicate = worked_.count(worked) > 0;

  TakeLookedUpCountry(lookup_, read_.form);
  SummaryContext counting{ctx_.summary, ctx_.countries, lookup_, chooser_,
                          ctx_.bands,   ctx_.lists,     checks_};
  const std::int32_t number = ctx_.log.NextRecordNo();
  // What the contact cannot hold (the grid, FT8 as FT8 ...) goes to the
  // kept fields beside the logbook first (synced by the Put), as an import
  // keeps it. The store stays open: opening it looks the logbook over.
  if (!store_.IsOpen() || storeOf_ != ctx_.log.LogPath()) {
    store_.Close();
    if (!store_.Open(ctx_.log, KeptFieldStore::Access::Write))
      return "its fields cannot be kept beside the logbook (" + store_.Failure() + ")";
    storeOf_ = ctx_.log.LogPath();
  }
  FormToRecord(read_.form, rec_, remark_);
  keptAdif_.KeepFromRecord(record, rec_, remark_, kept_);
  if (!kept_.Empty() && !store_.Put(number, rec_, kept_))
    return "its fields could not be kept beside the logbook (" + store_.Failure() + ")";
  if (!ctx_.log.StoreQso(read_.form, number, SyncMode::Now))
    return "the logbook could not store it (is the disk full?)";
  AddContactCounts(counting, read_.form);
  worked_.insert(worked);
  indexedTo_ = number;
  c.stored = true;
  c.number = number;
  return {};
}

LoggedContact WsjtxLogger::Keep(const WsjtxContact& contact, LoggedContact c, std::string why) {
  c.stored = false;
  c.problem = std::move(why);
  const std::string path = PendingPathFor(ctx_.log.LogPath());
  std::string record;
  // The record alone, without the client's header.
  ReadAdifText(contact.adif, [&](const AdifRecord& r) { record.assign(r.raw); });
  if (record.empty()) record = WithoutTags(contact.adif);
  c.pending = !ctx_.log.LogPath().empty() && AppendPending(path, record);
  if (!c.pending) c.problem += "; " + path + " could not be written either";
  return c;
}

LoggedContact WsjtxLogger::Log(const WsjtxContact& contact) {
  LoggedContact c;
  std::string problem = "no ADIF record";
  // Everything happens while the record is read: its fields are views
  // into the reader's buffer, and the kept fields are taken from them.
  ReadAdifText(contact.adif, [&](const AdifRecord& record) { problem = Store(record, c); });
  if (!c.stored) return Keep(contact, c, problem);
  return c;
}

}  // namespace kelvo
