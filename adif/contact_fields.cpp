#include "adif/contact_fields.h"

#include <charconv>
#include <cstdlib>

#include "adif/adif_bands.h"
#include "adif/adif_text.h"
#include "platform/bytes.h"
#include "platform/text.h"
#include "summary/summary_update.h"

namespace kelvo {

namespace {

using W = EntryFormWidths;

// At least two digits ("07", "94") of 0..999, written at `to`; the number
// of characters written.
std::size_t PutTwoDigits(int v, char* to) {
  std::size_t n = 0;
  // The hundreds digit appears when needed: 7 gives "07" and 123 gives "123", so the target needs
  // room for three characters.
  if (v >= 100) to[n++] = static_cast<char>('0' + v / 100 % 10);
  to[n++] = static_cast<char>('0' + v / 10 % 10);
  to[n++] = static_cast<char>('0' + v % 10);
  return n;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The text must have passed AllDigits and be short enough for an int; the callers here pass at
// most six digits.
int DigitsValue(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

}  // namespace

// ---- writing ----

namespace {

// `value` (0 <= value < 10^width) as exactly `width` digits at `to`.
char* PutDigits(int value, int width, char* to) {
  // Fills from the right, so leading places become zeros: 7 at width 2 gives "07". The returned
  // end lets calls be chained.
  for (int i = width - 1; i >= 0; --i, value /= 10) to[i] = static_cast<char>('0' + value % 10);
  return to + width;
}

// The bits of a packed key mixed into the low ones a table index takes.
std::size_t Spread(std::uint64_t key) {
  key *= 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(key ^ (key >> 29));
}

// The facts remembered for `key`, worked out by `make` when they are not;
// a full table is emptied first. Valid until the table takes a new entry.
template <typename Facts, typename Make>
const Facts& Remembered(std::unordered_map<std::string, Facts>& table, const std::string& key,
                        Make make) {
  auto known = table.find(key);
  if (known != table.end()) return known->second;
  // Emptying the table ends every reference handed out from it, so a caller must not hold one
  // across another lookup in the same table.
  if (table.size() >= ContactWriter::kMostRemembered) table.clear();
  return table.emplace(key, make()).first->second;
}

}  // namespace

ContactWriter::FrequencyFacts ContactWriter::WorkOutFrequency(const std::string& freq) const {
  FrequencyFacts facts;
  facts.number = IsDecimalNumber(freq);
  CheckState state;
  // A row whose limits are no numbers is a satellite row.
  facts.satellite = !facts.number && CheckFreq(freq, tables_.bands, state) &&
                    !IsDecimalNumber(tables_.bands.Row(state.CurrentBand).lower);
  if (facts.number) {
    const std::string_view own = AdifBandOfFrequency(std::strtod(freq.c_str(), nullptr));
    // The row's ADIF band, when the frequency itself lies in it; on no row
    // (60 m, 70 cm) the ADIF band of the frequency itself.
    if (CheckFreq(freq, tables_.bands, state)) {
      if (BandOfRow(state.CurrentBand) == own) facts.band = own;
    } else {
      facts.band = own;
    }
  }
  // The stored frequency text is kept when reading FREQ back would not
  // give it.
  bool cut = false;
  auto reread = facts.number ? FrequencyText(freq, QsoWidths::Freq, cut) : std::nullopt;
  facts.keepText = !reread || *reread != freq;
  return facts;
}

const std::string& ContactWriter::BandOfRow(int row) const {
  if (!rowBandsKnown_) {
    for (int r = 1; r <= kBandCount; ++r) rowBands_[r] = AdifBandOfRow(tables_.bands, r);
    rowBandsKnown_ = true;
  }
  return rowBands_[row];
}

const ContactWriter::FrequencyFacts& ContactWriter::FrequencyOf(const std::string& freq) {
  if (freq.size() > 7) return unpacked_ = WorkOutFrequency(freq);
  std::uint64_t key = freq.size() + 1;
  for (std::size_t i = 0; i < freq.size(); ++i)
    key |= std::uint64_t{static_cast<unsigned char>(freq[i])} << (8 * (i + 1));
  // A table of kFrequencySlots, emptied once three quarters of it hold
  // texts (256 KB for each writer, an export's and an import's workers).
  if (frequencyCount_ >= kMostFrequencies || frequencies_.empty()) {
    frequencies_.assign(kFrequencySlots, FrequencySlot{});
    frequencyCount_ = 0;
  }
  const std::size_t mask = frequencies_.size() - 1;
  std::size_t at = Spread(key) & mask;
  while (frequencies_[at].key != 0) {
    if (frequencies_[at].key == key) return frequencies_[at].facts;
    at = (at + 1) & mask;
  }
  frequencies_[at].key = key;
  frequencies_[at].facts = WorkOutFrequency(freq);
  ++frequencyCount_;
  return frequencies_[at].facts;
}

const ForeignMode& ContactWriter::ModeOf(const std::string& mode) {
  return Remembered(modes_, mode, [&] { return AdifModeOf(mode); });
}

const ContactWriter::CountryFacts& ContactWriter::FactsOf(const QsoRecord& rec) {
  // The key is the country name, a zero byte and one byte for each zone. The zones belong in it
  // because the same name can lead to another entry of the country list.
  key_ = rec.Country;
  key_ += '\0';
  key_ += static_cast<char>(rec.CqZone);
  key_ += static_cast<char>(rec.ItuZone);
  return Remembered(countryFacts_, key_, [&] {
    CountryFacts facts;
    const std::size_t hit = tables_.countries.FindByNameAndZones(rec.Country, ZoneText(rec.CqZone),
                                                                 ZoneText(rec.ItuZone));
    if (hit != CountryList::npos) {
      const std::string& continent = tables_.countries.Countries()[hit].continent;
      // A continent that is not two characters long, or is "**", stays empty, and Field then
      // writes no CONT.
      if (continent.size() == 2 && continent != "**") facts.continent = continent;
    }
    // The number is looked up by name alone, so it can be found even when name and zones together
    // match no entry.
    facts.dxcc = tables_.dxcc.NumberOf(rec.Country);
    return facts;
  });
}

void ContactWriter::Text(AdifWriter& out, std::string_view name, std::string_view cp437) {
  // room_ is shared by these calls. That works because Field copies the value into the writer's
  // buffer before the next call can overwrite it.
  out.Field(name, LogTextToAdif(cp437, room_));
}

namespace {

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysOfMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kDays[month - 1] + (month == 2 && LeapYear(year) ? 1 : 0);
}

std::string StoredDateTime(const QsoRecord& rec) {
  return std::to_string(rec.Month) + "/" + std::to_string(rec.Day) + "/" +
         std::to_string(rec.Year) + " " + std::to_string(rec.Hour) + ":" +
         std::to_string(rec.Minute);
}

// The band a satellite mode's letter sends on, and the one it receives
// on (AMSAT's modes: A is 2 m up, 10 m down).
struct SatelliteMode {
  char letter;
  const char* up;
  const char* down;
};
constexpr SatelliteMode kSatelliteModes[] = {
    {'A', "2m", "10m"},    {'B', "70cm", "2m"},   {'J', "2m", "70cm"}, {'K', "15m", "10m"},
    {'L', "23cm", "70cm"}, {'S', "70cm", "13cm"}, {'T', "15m", "2m"},
};

// The name of no country, in any case.
bool IsNoCountry(std::string_view name) {
  constexpr std::string_view kNone = "UNKNOWN COUNTRY";
  if (name.size() != kNone.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (UpperCased(name[i]) != kNone[i]) return false;
  return true;
}

const SatelliteMode* SatelliteModeOf(std::string_view freq) {
  if (freq.size() != 1) return nullptr;
  const char letter = freq[0] >= 'a' && freq[0] <= 'z' ? static_cast<char>(freq[0] - 32) : freq[0];
  for (const SatelliteMode& m : kSatelliteModes)
    if (m.letter == letter) return &m;
  return nullptr;
}

}  // namespace

ContactWriter::Outcome ContactWriter::Write(AdifWriter& out, const QsoRecord& rec,
                                            std::string_view remark) {
  // The stored two-digit year: 50..99 are 1950..1999, 0..49 are 2000..2049.
  int year = rec.Year % 100 + (rec.Year % 100 >= 50 ? 1900 : 2000);
  int month = rec.Month, day = rec.Day, hour = rec.Hour;
  Outcome outcome = Outcome::Written;
  if (rec.Year > 99 || month < 1 || month > 12 || day < 1 || day > DaysOfMonth(year, month) ||
      hour > 24 || rec.Minute > 59) {
    why_ = "date or time " + StoredDateTime(rec) + " is none of the calendar";
    return Outcome::LeftOut;
  }
  if (hour == 24) {
    // The end of the day is the start of the next.
    hour = 0;
    if (++day > DaysOfMonth(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
    why_ = "time " + std::to_string(rec.Hour) + ":" + std::to_string(rec.Minute) +
           " written as 00:" + (rec.Minute < 10 ? "0" : "") + std::to_string(rec.Minute) +
           " of the next day";
    outcome = Outcome::Corrected;
  }
  Text(out, "CALL", rec.Call);
  char date[8];
  PutDigits(day, 2, PutDigits(month, 2, PutDigits(year, 4, date)));
  out.Field("QSO_DATE", std::string_view(date, sizeof date));
  char time[4];
  PutDigits(rec.Minute % 100, 2, PutDigits(hour, 2, time));
  out.Field("TIME_ON", std::string_view(time, sizeof time));

  const FrequencyFacts& freq = FrequencyOf(rec.Freq);
  if (freq.number) out.Field("FREQ", rec.Freq);
  out.Field("BAND", freq.band);
  if (freq.satellite) {
    // A contact of a satellite row: LoTW takes no record without a band.
    out.Field("PROP_MODE", "SAT");
    if (const SatelliteMode* m = SatelliteModeOf(rec.Freq)) {
      if (freq.band.empty()) out.Field("BAND", m->up);
      out.Field("BAND_RX", m->down);
      out.Field("SAT_MODE", std::string_view(&m->letter, 1));
    }
  }
  const ForeignMode& mode = ModeOf(rec.Mode);
  if (!mode.mode.empty()) {
    out.Field("MODE", mode.mode);
    out.Field("SUBMODE", mode.submode);
  } else {
    Text(out, "MODE", rec.Mode);
  }
  if (rec.HisRst != 0) out.Field("RST_SENT", static_cast<long>(rec.HisRst));
  if (rec.MyRst != 0) out.Field("RST_RCVD", static_cast<long>(rec.MyRst));
  Text(out, "NAME", rec.Name);
  Text(out, "QTH", rec.Qth);
  out.Field("QSL_SENT", (rec.QslFlags & kQslSentBit) ? "Y" : "N");
  out.Field("QSL_RCVD", (rec.QslFlags & kQslReceivedBit) ? "Y" : "N");
  if (tables_.qslManager) {
    const std::string manager = tables_.qslManager(rec.Call);
    Text(out, "QSL_VIA", Trim(manager));
  }
  Text(out, "STATE", rec.State);
  Text(out, "CNTY", rec.County);
  // A contact without a country has none in the file: no COUNTRY, CONT or
  // DXCC (nor zones, which are 0 then).
  const bool country = !rec.Country.empty() && !IsNoCountry(rec.Country);
  if (country) Text(out, "COUNTRY", rec.Country);
  if (country) {
    const CountryFacts& facts = FactsOf(rec);
    Text(out, "CONT", facts.continent);
    if (facts.dxcc > 0) out.Field("DXCC", static_cast<long>(facts.dxcc));
  }
  if (rec.CqZone >= 1 && rec.CqZone <= 40) out.Field("CQZ", static_cast<long>(rec.CqZone));
  if (rec.ItuZone >= 1 && rec.ItuZone <= 90) out.Field("ITUZ", static_cast<long>(rec.ItuZone));
  Text(out, "COMMENT", remark);
  Text(out, "STATION_CALLSIGN", tables_.stationCall);
  Text(out, kAppAwards, rec.Awards);
  if (freq.keepText) Text(out, kAppFreq, rec.Freq);
  if (mode.mode.empty()) Text(out, kAppMode, rec.Mode);
  out.EndRecord();
  return outcome;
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
  EqslQslRcvd,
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

// Asked for every field of every record: the names are told apart by their
// length first, then compared, which costs far less than hashing them.
Id IdOf(std::string_view name) {
  struct Known {
    std::string_view name;
    Id id;
  };
  static constexpr Known kKnown[] = {
      {"CALL", Id::Call},
      {"QSO_DATE", Id::QsoDate},
      {"TIME_ON", Id::TimeOn},
      {"FREQ", Id::Freq},
      {"BAND", Id::Band},
      {"MODE", Id::Mode},
      {"SUBMODE", Id::Submode},
      {"RST_SENT", Id::RstSent},
      {"RST_RCVD", Id::RstRcvd},
      {"NAME", Id::Name},
      {"EQSL_QSL_RCVD", Id::EqslQslRcvd},
      {"QTH", Id::Qth},
      {"QSL_SENT", Id::QslSent},
      {"QSL_RCVD", Id::QslRcvd},
      {"LOTW_QSL_RCVD", Id::LotwQslRcvd},
      {"STATE", Id::State},
      {"CNTY", Id::Cnty},
      {"COUNTRY", Id::Country},
      {"CQZ", Id::Cqz},
      {"ITUZ", Id::Ituz},
      {"DXCC", Id::Dxcc},
      {"COMMENT", Id::Comment},
      {kAppAwards, Id::AppAwards},
      {kAppFreq, Id::AppFreq},
      {kAppMode, Id::AppMode},
  };
  for (const Known& k : kKnown)
    if (k.name.size() == name.size() && k.name[0] == name[0] && k.name == name) return k.id;
  return Id::Other;
}

// The fields of one record that the contact is built from.
struct Fields {
  // The slot of Other stays null, so a message given for Other falls back to the line of the
  // record.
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
    // The first rejection stands; later ones do not replace its line or text.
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
      // A value of megabytes leaves no room of megabytes behind.
      if (to.capacity() > 4096) to.shrink_to_fit();
    }
  }

  // A signal report as a signed number that the form's three characters
  // hold, taken from what the report begins with: "+03" is 3, "59+20dB" 59,
  // and CW's cut numbers ("5NN") are 599.
  std::string Report(Id id, const char* name) {
    const std::string_view text = Trim(fields_.Value(id));
    if (text.empty()) return {};
    std::string_view rest = text;
    const bool negative = rest.front() == '-';
    if (rest.front() == '+' || rest.front() == '-') rest.remove_prefix(1);
    std::string digits;
    const bool cutNumbers = rest.size() == 3 && rest[0] >= '1' && rest[0] <= '5' &&
                            rest.find_first_not_of("0123456789NnTt") == std::string_view::npos;
    for (char c : rest) {
      if (cutNumbers && (c == 'N' || c == 'n')) c = '9';
      if (cutNumbers && (c == 'T' || c == 't')) c = '0';
      if (c < '0' || c > '9' || digits.size() == 3) break;
      digits.push_back(c);
    }
    if (!digits.empty()) {
      const int value = DigitsValue(digits) * (negative ? -1 : 1);
      if (value >= -99 && value <= 999) return std::to_string(value);
    }
    Warn(id, std::string(name) + " \"" + ShownInNote(text) +
                 "\" is no report from -99 to 999: left empty");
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

// ADIF's dates begin in 1930.
constexpr int kFirstYear = 1930;

bool IsCalendarDay(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

void ReadDateAndTime(Reader& r, ContactRead& out, CheckState& checks) {
  const std::string_view date = Trim(r.F().Value(Id::QsoDate));
  if (date.empty()) return r.Reject(Id::QsoDate, "no QSO_DATE");
  if (date.size() != 8 || !AllDigits(date))
    return r.Reject(Id::QsoDate, "QSO_DATE \"" + ShownInNote(date) + "\" is not a date YYYYMMDD");
  const int year = DigitsValue(date.substr(0, 4));
  out.month = static_cast<std::uint8_t>(DigitsValue(date.substr(4, 2)));
  out.day = static_cast<std::uint8_t>(DigitsValue(date.substr(6, 2)));
  out.year = static_cast<std::uint8_t>(year % 100);
  char text[9];
  std::size_t n = PutTwoDigits(out.month, text);
  n += PutTwoDigits(out.day, text + n);
  n += PutTwoDigits(out.year, text + n);
  out.form.date.assign(text, n);
  if (!CheckDate(out.form.date, checks) || !IsCalendarDay(year, out.month, out.day))
    return r.Reject(Id::QsoDate, "QSO_DATE \"" + std::string(date) + "\" is not a valid date");
  if (year < kFirstYear)
    return r.Reject(Id::QsoDate, "QSO_DATE \"" + std::string(date) + "\" is before " +
                                     std::to_string(kFirstYear));
  if (year < 1950 || year > 2049)
    r.Warn(Id::QsoDate, "QSO_DATE " + std::string(date) +
                            ": the logbook keeps two digits of the year, read back as " +
                            std::to_string(out.year + (out.year >= 50 ? 1900 : 2000)));

  const std::string_view time = Trim(r.F().Value(Id::TimeOn));
  if (time.empty()) return r.Reject(Id::TimeOn, "no TIME_ON");
  if ((time.size() != 4 && time.size() != 6) || !AllDigits(time))
    return r.Reject(Id::TimeOn,
                    "TIME_ON \"" + ShownInNote(time) + "\" is not a time HHMM or HHMMSS");
  out.hour = static_cast<std::uint8_t>(DigitsValue(time.substr(0, 2)));
  out.minute = static_cast<std::uint8_t>(DigitsValue(time.substr(2, 2)));
  out.form.time.assign(time.substr(0, 4));
  const bool seconds = time.size() != 6 || DigitsValue(time.substr(4, 2)) <= 59;
  if (!CheckTime(out.form.time, checks) || out.hour > 23 || !seconds)
    return r.Reject(Id::TimeOn, "TIME_ON \"" + std::string(time) + "\" is not a valid time");
}

// The mode the three fields give, 0 for none: worked out once for each
// combination of texts (it depends on them and the tables alone).
const ModeMatch& ModeOf(std::string_view own, std::string_view adifMode, std::string_view submode,
                        const ImportTables& t, ReadMemory& memory) {
  std::string& key = memory.key;
  key.assign(own);
  key += '\0';
  key += adifMode;
  key += '\0';
  key += submode;
  auto known = memory.modes.find(key);
  if (known != memory.modes.end()) return known->second;
  ModeMatch match;
  // A name the logbook wrote itself, for a mode ADIF does not know.
  if (!own.empty()) {
    match.mode = LogbookModeFor(own, "", t.modes, t.overrides);
    match.direct = true;
  }
  if (match.mode == 0) match = MatchLogbookMode(adifMode, submode, t.modes, t.overrides);
  if (memory.modes.size() >= ReadMemory::kMostRemembered) memory.modes.clear();
  return memory.modes.emplace(key, std::move(match)).first->second;
}

void ReadMode(Reader& r, ContactRead& out, const ImportTables& t, CheckState& checks,
              ReadMemory& memory) {
  const std::string_view own = Trim(r.F().Value(Id::AppMode));
  const std::string_view adifMode = Trim(r.F().Value(Id::Mode));
  const std::string_view submode = Trim(r.F().Value(Id::Submode));
  const ModeMatch& match = ModeOf(own, adifMode, submode, t, memory);
  const int mode = match.mode;
  if (mode == 0) {
    if (adifMode.empty() && submode.empty() && own.empty()) return r.Reject(Id::Mode, "no MODE");
    const std::string shown = ShownInNote(UpperCased(std::string(!submode.empty()    ? submode
                                                                 : !adifMode.empty() ? adifMode
                                                                                     : own)));
    if (match.group != ModeGroup::None)
      return r.Reject(Id::Mode, "mode " + shown + " is of ADIF's group " +
                                    std::string(ModeGroupName(match.group)) +
                                    ", which no logbook mode (" + ModeNames(t.modes) +
                                    ") stands for: map the group to one (" +
                                    std::string(ModeGroupName(match.group)) + "=NAME in " +
                                    kModeMappingFile + " or with --mode)");
    return r.Reject(Id::Mode, "mode " + shown + " is no ADIF mode and none of the logbook's (" +
                                  ModeNames(t.modes) + "): map it to one (" + shown + "=NAME in " +
                                  kModeMappingFile + " or with --mode)");
  }
  out.modeMatch = match;
  out.form.mode = t.modes.Name(mode);
  CheckMode(out.form.mode, t.lists, checks);
  out.mode = checks.CurrentMode;
}

// CheckFreq, with the band of each frequency text worked out once.
bool CheckFrequency(const std::string& freq, const BandTable& bands, CheckState& checks,
                    ReadMemory& memory) {
  if (memory.bands == nullptr || memory.bandsOf != &bands) {
    memory.bands = std::make_shared<const BandMatcher>(bands);
    memory.bandsOf = &bands;
  }
  checks.CurrentBand = memory.bands->Band(freq);
  checks.FreqValid = checks.CurrentBand != kNoBand;
  return checks.FreqValid;
}

void ReadFrequency(Reader& r, ContactRead& out, const ImportTables& t, CheckState& checks,
                   ReadMemory& memory) {
  std::string& freq = out.form.freq;
  freq.assign(Trim(r.F().Value(Id::AppFreq)));
  if (freq.size() > W::Freq) freq.clear();
  if (freq.empty()) {
    const std::string_view adif = Trim(r.F().Value(Id::Freq));
    if (!adif.empty()) {
      if (auto fit = FitFrequency(adif, W::Freq)) {
        // Rounded; where rounding crosses a band edge (13.9999996 is not on
        // 20 m, "14.0" is), the neighbour on the frequency's side.
        freq = fit->nearest;
        if (!fit->other.empty()) {
          CheckState exact;
          CheckFreq(fit->full, t.bands, exact);
          if (CheckFrequency(freq, t.bands, checks, memory) != exact.FreqValid ||
              checks.CurrentBand != exact.CurrentBand)
            freq = fit->other;
        }
      } else {
        r.Warn(Id::Freq,
               "FREQ \"" + ShownInNote(adif) + "\" is not a frequency in MHz the logbook can hold");
      }
    }
  }
  const std::string_view band = Trim(r.F().Value(Id::Band));
  if (freq.empty()) {
    if (band.empty()) return r.Reject(Id::Freq, "no FREQ and no BAND");
    const int row = RowOfAdifBand(t.bands, band);
    freq = row != 0 ? t.bands.Row(row).lower : AdifBandLower(band);
    if (freq.empty())
      return r.Reject(Id::Band, "BAND " + ShownInNote(band) + " is no ADIF band (and no FREQ)");
    r.Warn(Id::Band, "no FREQ: the lower limit " + freq + " of band " + ShownInNote(band) +
                         " taken as the frequency");
  }
  // A frequency on no row of the band table is kept: the contact is stored
  // and counted in no band of the statistics.
  if (!CheckFrequency(freq, t.bands, checks, memory)) {
    const std::string_view ofFreq = AdifBandOfFrequency(std::strtod(freq.c_str(), nullptr));
    // ADIF writes its band names in small letters ("60m", "70cm").
    out.adifBand.assign(!ofFreq.empty() ? ofFreq : band);
    for (char& c : out.adifBand)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  out.band = checks.CurrentBand;
}

// A zone of 1..last as two digits into `to`; empty when there is none.
void ZoneField(Reader& r, Id id, int last, std::string& to) {
  to.clear();
  const std::string_view text = Trim(r.F().Value(id));
  // Missing, non-numeric or longer text leaves the zone empty without a warning, as does a number
  // outside the range: "5" becomes "05", but "41" with a last zone of 40 gives nothing.
  if (!AllDigits(text) || text.size() > 2) return;
  const int zone = DigitsValue(text);
  char digits[3];
  if (zone >= 1 && zone <= last) to.assign(digits, PutTwoDigits(zone, digits));
}

bool IsYes(std::string_view v) { return v == "Y" || v == "y"; }
// Confirmed: Y, or V (verified, as a card checked for an award).
bool IsConfirmed(std::string_view v) { return IsYes(v) || v == "V" || v == "v"; }

// A call of slash-separated parts of which one passes the call check.
bool HasCheckedPart(std::string_view call) {
  if (call.find('/') == std::string_view::npos) return false;
  while (!call.empty()) {
    const auto slash = call.find('/');
    CheckState scratch;
    if (CheckCall(call.substr(0, slash), scratch)) return true;
    if (slash == std::string_view::npos) break;
    call.remove_prefix(slash + 1);
  }
  return false;
}

}  // namespace

void ReadContact(const AdifRecord& record, const ImportTables& t, CheckState& checks,
                 ContactRead& out) {
  ReadContact(record, t, checks, out.memory, out);
}

void ReadContact(const AdifRecord& record, const ImportTables& t, CheckState& checks,
                 ReadMemory& memory, ContactRead& out) {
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
  out.adifBand.clear();
  out.mode = kNoMode;
  out.modeMatch = ModeMatch();
  out.callChecked = true;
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

  std::string& call = out.form.call;
  r.Text(Id::Call, "CALL", 64, call);
  const std::string_view trimmed = Trim(call);
  if (trimmed.size() != call.size()) call = std::string(trimmed);
  for (char& c : call)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (call.empty()) return r.Reject(Id::Call, "no CALL");
  if (call.size() > W::Call) {
    r.Warn(Id::Call,
           "CALL " + ShownInNote(call) + " cut to " + std::to_string(W::Call) + " characters");
    call.resize(W::Call);
  }
  if (!CheckCall(call, checks)) {
    // ADIF calls may carry a prefix before the slash (FY/WE9G, 4O/YU0W/P),
    // which the typed-call check refuses: the contact is kept all the same,
    // counted nowhere, as the statistics count only calls that pass.
    if (!HasCheckedPart(call))
      return r.Reject(Id::Call, "call " + ShownInNote(call) + " fails the call check");
    out.callChecked = false;
  }
  ReadDateAndTime(r, out, checks);
  if (out.rejected) return;
  ReadMode(r, out, t, checks, memory);
  if (out.rejected) return;
  ReadFrequency(r, out, t, checks, memory);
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
  out.confirmed = IsConfirmed(Trim(r.F().Value(Id::QslRcvd))) ||
                  IsConfirmed(Trim(r.F().Value(Id::LotwQslRcvd))) ||
                  (t.eqslConfirms && IsYes(Trim(r.F().Value(Id::EqslQslRcvd))));
  f.qslReceived = out.confirmed ? "Y" : "N";
  r.Text(Id::Country, "COUNTRY", 64, out.country);
  ZoneField(r, Id::Cqz, 40, out.cqZone);
  ZoneField(r, Id::Ituz, 90, out.ituZone);
  const std::string_view dxcc = Trim(r.F().Value(Id::Dxcc));
  if (AllDigits(dxcc) && dxcc.size() <= 4) out.dxcc = DigitsValue(dxcc);
}

}  // namespace kelvo
