#include "adif/contact_fields.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "adif/adif_bands.h"
#include "adif/adif_text.h"
#include "platform/bytes.h"
#include "summary/summary_update.h"

namespace kelvo {

namespace {

using W = EntryFormWidths;

// At least two digits ("07", "94").
std::string TwoDigits(int v) {
  std::string text = std::to_string(v);
  if (text.size() < 2) text.insert(text.begin(), '0');
  return text;
}

std::string Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int DigitsValue(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

}  // namespace

// ---- writing ----

std::string_view ContactWriter::BandOf(const std::string& freq) {
  auto known = bandByFreq_.find(freq);
  if (known != bandByFreq_.end()) return known->second;
  std::string band;
  CheckState state;
  if (IsDecimalNumber(freq) && CheckFreq(freq, tables_.bands, state)) {
    // The row's ADIF band, when the frequency itself lies in it.
    band = AdifBandOfRow(tables_.bands, state.CurrentBand);
    if (AdifBandOfFrequency(std::strtod(freq.c_str(), nullptr)) != band) band.clear();
  }
  return bandByFreq_.emplace(freq, std::move(band)).first->second;
}

const ContactWriter::CountryFacts& ContactWriter::FactsOf(const QsoRecord& rec) {
  std::string key = rec.Country;
  key += '\0';
  key += static_cast<char>(rec.CqZone);
  key += static_cast<char>(rec.ItuZone);
  auto known = countryFacts_.find(key);
  if (known != countryFacts_.end()) return known->second;
  CountryFacts facts;
  const std::size_t hit = tables_.countries.FindByNameAndZones(rec.Country, ZoneText(rec.CqZone),
                                                               ZoneText(rec.ItuZone));
  if (hit != CountryList::npos) {
    const std::string& continent = tables_.countries.Countries()[hit].continent;
    if (continent.size() == 2 && continent != "**") facts.continent = continent;
  }
  facts.dxcc = tables_.dxcc.NumberOf(rec.Country);
  return countryFacts_.emplace(std::move(key), std::move(facts)).first->second;
}

void ContactWriter::Write(AdifWriter& out, const QsoRecord& rec, std::string_view remark) {
  out.Field("CALL", LogTextToAdif(rec.Call));
  // The stored two-digit year: 50..99 are 1950..1999, 0..49 are 2000..2049.
  char date[9];
  const int year = rec.Year % 100 + (rec.Year % 100 >= 50 ? 1900 : 2000);
  std::snprintf(date, sizeof date, "%04d%02d%02d", year, rec.Month % 100, rec.Day % 100);
  out.Field("QSO_DATE", date);
  char time[5];
  std::snprintf(time, sizeof time, "%02d%02d", rec.Hour % 100, rec.Minute % 100);
  out.Field("TIME_ON", time);

  const bool numericFreq = IsDecimalNumber(rec.Freq);
  if (numericFreq) out.Field("FREQ", rec.Freq);
  out.Field("BAND", BandOf(rec.Freq));
  const ForeignMode mode = AdifModeOf(rec.Mode);
  if (!mode.mode.empty()) {
    out.Field("MODE", mode.mode);
    out.Field("SUBMODE", mode.submode);
  } else {
    out.Field("MODE", LogTextToAdif(rec.Mode));
  }
  if (rec.HisRst != 0) out.Field("RST_SENT", static_cast<long>(rec.HisRst));
  if (rec.MyRst != 0) out.Field("RST_RCVD", static_cast<long>(rec.MyRst));
  out.Field("NAME", LogTextToAdif(rec.Name));
  out.Field("QTH", LogTextToAdif(rec.Qth));
  out.Field("QSL_SENT", (rec.QslFlags & kQslSentBit) ? "Y" : "N");
  out.Field("QSL_RCVD", (rec.QslFlags & kQslReceivedBit) ? "Y" : "N");
  if (tables_.qslManager) out.Field("QSL_VIA", LogTextToAdif(Trim(tables_.qslManager(rec.Call))));
  out.Field("STATE", LogTextToAdif(rec.State));
  out.Field("CNTY", LogTextToAdif(rec.County));
  out.Field("COUNTRY", LogTextToAdif(rec.Country));
  if (!rec.Country.empty()) {
    const CountryFacts& facts = FactsOf(rec);
    out.Field("CONT", facts.continent);
    if (facts.dxcc > 0) out.Field("DXCC", static_cast<long>(facts.dxcc));
  }
  if (rec.CqZone >= 1 && rec.CqZone <= 40) out.Field("CQZ", static_cast<long>(rec.CqZone));
  if (rec.ItuZone >= 1 && rec.ItuZone <= 90) out.Field("ITUZ", static_cast<long>(rec.ItuZone));
  out.Field("COMMENT", LogTextToAdif(remark));
  out.Field("STATION_CALLSIGN", tables_.stationCall);
  out.Field(kAppAwards, LogTextToAdif(rec.Awards));
  // The stored frequency text, when reading FREQ back would not give it.
  bool cut = false;
  auto reread = numericFreq ? FrequencyText(rec.Freq, QsoWidths::Freq, cut) : std::nullopt;
  if (!reread || *reread != rec.Freq) out.Field(kAppFreq, LogTextToAdif(rec.Freq));
  if (mode.mode.empty()) out.Field(kAppMode, LogTextToAdif(rec.Mode));
  out.EndRecord();
}

// ---- reading ----

namespace {

enum class Id {
  Other,
  Call,
  QsoDate,
  TimeOn,
  Freq,
  Band,
  Mode,
  Submode,
  RstSent,
  RstRcvd,
  Name,
  Qth,
  QslSent,
  QslRcvd,
  LotwQslRcvd,
  State,
  Cnty,
  Country,
  Cqz,
  Ituz,
  Dxcc,
  Comment,
  AppAwards,
  AppFreq,
  AppMode,
};

Id IdOf(std::string_view name) {
  static const std::unordered_map<std::string_view, Id> ids = {
      {"CALL", Id::Call},        {"QSO_DATE", Id::QsoDate},
      {"TIME_ON", Id::TimeOn},   {"FREQ", Id::Freq},
      {"BAND", Id::Band},        {"MODE", Id::Mode},
      {"SUBMODE", Id::Submode},  {"RST_SENT", Id::RstSent},
      {"RST_RCVD", Id::RstRcvd}, {"NAME", Id::Name},
      {"QTH", Id::Qth},          {"QSL_SENT", Id::QslSent},
      {"QSL_RCVD", Id::QslRcvd}, {"LOTW_QSL_RCVD", Id::LotwQslRcvd},
      {"STATE", Id::State},      {"CNTY", Id::Cnty},
      {"COUNTRY", Id::Country},  {"CQZ", Id::Cqz},
      {"ITUZ", Id::Ituz},        {"DXCC", Id::Dxcc},
      {"COMMENT", Id::Comment},  {kAppAwards, Id::AppAwards},
      {kAppFreq, Id::AppFreq},   {kAppMode, Id::AppMode},
  };
  auto it = ids.find(name);
  return it == ids.end() ? Id::Other : it->second;
}

// The fields of one record that the contact is built from.
struct Fields {
  const AdifField* of[static_cast<int>(Id::AppMode) + 1] = {};
  const AdifField* Get(Id id) const { return of[static_cast<int>(id)]; }
  std::string_view Value(Id id) const { return Get(id) ? Get(id)->value : std::string_view(); }
};

class Reader {
 public:
  Reader(const AdifRecord& record, ContactRead& out) : record_(record), out_(out) {
    for (const AdifField& f : record.fields) {
      const Id id = IdOf(f.name);
      // The first of a name counts.
      if (id != Id::Other && fields_.of[static_cast<int>(id)] == nullptr)
        fields_.of[static_cast<int>(id)] = &f;
    }
  }

  const Fields& F() const { return fields_; }
  std::int64_t LineOf(Id id) const {
    return fields_.Get(id) ? fields_.Get(id)->line : record_.line;
  }

  void Warn(Id id, std::string text) { out_.warnings.push_back({LineOf(id), std::move(text)}); }
  void Reject(Id id, std::string text) {
    if (out_.rejected) return;
    out_.rejected = true;
    out_.rejection = {LineOf(id), std::move(text)};
  }

  // A text field in the logbook's characters into `to`, cut to `width` with
  // a warning.
  void Text(Id id, const char* name, std::size_t width, std::string& to) {
    const std::string_view value = fields_.Value(id);
    to.clear();
    if (value.empty()) return;
    bool plain = value.size() <= width;
    for (char c : value) plain = plain && c >= ' ' && c < 0x7F;
    if (plain) {  // most fields: printable ASCII that fits
      to.assign(value);
      return;
    }
    bool replaced = false;
    to = AdifTextToLog(value, replaced);
    if (replaced) Warn(id, std::string(name) + ": characters the logbook cannot hold became \"?\"");
    if (to.size() > width) {
      Warn(id, std::string(name) + " \"" + ShownInNote(value) + "\" cut to " +
                   std::to_string(width) + " characters");
      to.resize(width);
    }
  }

  // A signal report as a signed number that the form's three characters hold.
  std::string Report(Id id, const char* name) {
    const std::string text = Trim(fields_.Value(id));
    if (text.empty()) return {};
    std::string_view digits = text;
    const bool negative = digits.front() == '-';
    if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
    if (AllDigits(digits) && digits.size() <= 6) {
      const int value = DigitsValue(digits) * (negative ? -1 : 1);
      if (value >= -99 && value <= 999) return std::to_string(value);
    }
    Warn(id, std::string(name) + " \"" + ShownInNote(text) + "\" is no report from -99 to 999: left empty");
    return {};
  }

 private:
  const AdifRecord& record_;
  ContactRead& out_;
  Fields fields_;
};

std::string ModeNames(const ModeTable& modes) {
  std::string names;
  for (int m = 1; m <= kModeCount; ++m) names += (m > 1 ? " " : "") + modes.Name(m);
  return names;
}

void ReadDateAndTime(Reader& r, ContactRead& out, CheckState& checks) {
  const std::string date = Trim(r.F().Value(Id::QsoDate));
  if (date.empty()) return r.Reject(Id::QsoDate, "no QSO_DATE");
  if (date.size() != 8 || !AllDigits(date))
    return r.Reject(Id::QsoDate, "QSO_DATE \"" + ShownInNote(date) + "\" is not a date YYYYMMDD");
  const int year = DigitsValue(std::string_view(date).substr(0, 4));
  out.month = static_cast<std::uint8_t>(DigitsValue(std::string_view(date).substr(4, 2)));
  out.day = static_cast<std::uint8_t>(DigitsValue(std::string_view(date).substr(6, 2)));
  out.year = static_cast<std::uint8_t>(year % 100);
  out.form.date = TwoDigits(out.month) + TwoDigits(out.day) + TwoDigits(out.year);
  if (!CheckDate(out.form.date, checks))
    return r.Reject(Id::QsoDate, "QSO_DATE \"" + date + "\" is not a valid date");
  if (year < 1950 || year > 2049)
    r.Warn(Id::QsoDate, "QSO_DATE " + date +
                            ": the logbook keeps two digits of the year, read back as " +
                            std::to_string(out.year + (out.year >= 50 ? 1900 : 2000)));

  const std::string time = Trim(r.F().Value(Id::TimeOn));
  if (time.empty()) return r.Reject(Id::TimeOn, "no TIME_ON");
  if ((time.size() != 4 && time.size() != 6) || !AllDigits(time))
    return r.Reject(Id::TimeOn, "TIME_ON \"" + ShownInNote(time) + "\" is not a time HHMM or HHMMSS");
  out.hour = static_cast<std::uint8_t>(DigitsValue(std::string_view(time).substr(0, 2)));
  out.minute = static_cast<std::uint8_t>(DigitsValue(std::string_view(time).substr(2, 2)));
  out.form.time = time.substr(0, 4);
  if (!CheckTime(out.form.time, checks))
    return r.Reject(Id::TimeOn, "TIME_ON \"" + time + "\" is not a valid time");
}

void ReadMode(Reader& r, ContactRead& out, const ImportTables& t, CheckState& checks) {
  int mode = 0;
  // A name the logbook wrote itself, for a mode ADIF does not know.
  const std::string own = Trim(r.F().Value(Id::AppMode));
  if (!own.empty()) mode = LogbookModeFor(own, "", t.modes, t.overrides);
  const std::string adifMode = Trim(r.F().Value(Id::Mode));
  const std::string submode = Trim(r.F().Value(Id::Submode));
  if (mode == 0) mode = LogbookModeFor(adifMode, submode, t.modes, t.overrides);
  if (mode == 0) {
    if (adifMode.empty() && submode.empty() && own.empty()) return r.Reject(Id::Mode, "no MODE");
    const std::string shown = ShownInNote(UpperCased(!submode.empty()    ? submode
                                                     : !adifMode.empty() ? adifMode
                                                                         : own));
    return r.Reject(Id::Mode, "mode " + shown + " is not one of the logbook's modes (" +
                                  ModeNames(t.modes) +
                                  "): add it with \"Mode Setup\" or map it, as with --mode " +
                                  shown + "=" + t.modes.Name(1));
  }
  out.form.mode = t.modes.Name(mode);
  CheckMode(out.form.mode, t.lists, checks);
  out.mode = checks.CurrentMode;
}

void ReadFrequency(Reader& r, ContactRead& out, const ImportTables& t, CheckState& checks) {
  std::string freq = Trim(r.F().Value(Id::AppFreq));
  Id from = Id::AppFreq;
  if (freq.size() > W::Freq) freq.clear();
  if (freq.empty()) {
    from = Id::Freq;
    const std::string adif = Trim(r.F().Value(Id::Freq));
    if (!adif.empty()) {
      bool cut = false;
      if (auto text = FrequencyText(adif, W::Freq, cut)) {
        freq = *text;
        if (cut) r.Warn(Id::Freq, "FREQ " + ShownInNote(adif) + " cut to " + freq);
      } else {
        r.Warn(Id::Freq, "FREQ \"" + ShownInNote(adif) + "\" is not a frequency in MHz the logbook can hold");
      }
    }
  }
  if (freq.empty()) {
    from = Id::Band;
    const std::string band = Trim(r.F().Value(Id::Band));
    if (band.empty()) return r.Reject(Id::Freq, "no FREQ and no BAND");
    const int row = RowOfAdifBand(t.bands, band);
    if (row == 0) return r.Reject(Id::Band, "band " + ShownInNote(band) + " is not in the logbook's band table");
    freq = t.bands.Row(row).lower;
    r.Warn(Id::Band,
           "no FREQ: the lower limit " + freq + " of band " + band + " taken as the frequency");
  }
  out.form.freq = freq;
  if (!CheckFreq(freq, t.bands, checks))
    return r.Reject(from, "frequency " + ShownInNote(freq) + " is on no band of the logbook's band table");
  out.band = checks.CurrentBand;
}

std::string ZoneField(Reader& r, Id id, int last) {
  const std::string text = Trim(r.F().Value(id));
  if (!AllDigits(text) || text.size() > 2) return {};
  const int zone = DigitsValue(text);
  return zone >= 1 && zone <= last ? TwoDigits(zone) : std::string();
}

bool IsYes(std::string_view v) { return v == "Y" || v == "y"; }

}  // namespace

void ReadContact(const AdifRecord& record, const ImportTables& t, CheckState& checks,
                 ContactRead& out) {
  // Reset in place: the strings keep their room from one record to the next.
  EntryForm& form = out.form;
  for (std::string* s :
       {&form.call,    &form.mode,        &form.freq,         &form.name,    &form.time,
        &form.date,    &form.qth,         &form.qslVia,       &form.hisRst,  &form.myRst,
        &form.qslSent, &form.qslReceived, &form.state,        &form.county,  &form.awards,
        &form.remark,  &form.country,     &form.cqZone,       &form.ituZone, &out.country,
        &out.cqZone,   &out.ituZone,      &out.rejection.text})
    s->clear();
  form.recFlags = 0;
  form.paneBytes = {};
  out.dxcc = 0;
  out.band = kNoBand;
  out.mode = kNoMode;
  out.year = out.month = out.day = out.hour = out.minute = 0;
  out.confirmed = false;
  out.warnings.clear();
  out.rejected = false;
  out.rejection.line = 0;
  Reader r(record, out);
  if (!record.problems.empty()) {
    out.rejected = true;
    out.rejection = {record.problems.front().line, record.problems.front().text};
    return;
  }
  if (!record.ended) return r.Reject(Id::Other, "the file ends inside this record (no <EOR>)");

  std::string call;
  r.Text(Id::Call, "CALL", 64, call);
  call = UpperCased(Trim(call));
  if (call.empty()) return r.Reject(Id::Call, "no CALL");
  if (call.size() > W::Call) {
    r.Warn(Id::Call, "CALL " + ShownInNote(call) + " cut to " + std::to_string(W::Call) + " characters");
    call.resize(W::Call);
  }
  out.form.call = call;
  if (!CheckCall(call, checks)) return r.Reject(Id::Call, "call " + ShownInNote(call) + " fails the call check");
  ReadDateAndTime(r, out, checks);
  if (out.rejected) return;
  ReadMode(r, out, t, checks);
  if (out.rejected) return;
  ReadFrequency(r, out, t, checks);
  if (out.rejected) return;

  EntryForm& f = out.form;
  f.hisRst = r.Report(Id::RstSent, "RST_SENT");
  f.myRst = r.Report(Id::RstRcvd, "RST_RCVD");
  r.Text(Id::Name, "NAME", W::Name, f.name);
  r.Text(Id::Qth, "QTH", W::Qth, f.qth);
  r.Text(Id::State, "STATE", W::State, f.state);
  r.Text(Id::Cnty, "CNTY", W::County, f.county);
  r.Text(Id::AppAwards, kAppAwards, W::Awards, f.awards);
  r.Text(Id::Comment, "COMMENT", W::Remark, f.remark);
  f.qslSent = IsYes(Trim(r.F().Value(Id::QslSent))) ? "Y" : "N";
  out.confirmed =
      IsYes(Trim(r.F().Value(Id::QslRcvd))) || IsYes(Trim(r.F().Value(Id::LotwQslRcvd)));
  f.qslReceived = out.confirmed ? "Y" : "N";
  r.Text(Id::Country, "COUNTRY", 64, out.country);
  out.cqZone = ZoneField(r, Id::Cqz, 40);
  out.ituZone = ZoneField(r, Id::Ituz, 90);
  const std::string dxcc = Trim(r.F().Value(Id::Dxcc));
  if (AllDigits(dxcc) && dxcc.size() <= 4) out.dxcc = DigitsValue(dxcc);
}

}  // namespace kelvo
