/*
 * Moves a contact between the stored record and the text fields of the entry form, and prepares
 * the form for the next contact. RecordToForm and FormToRecord mirror each other field by field,
 * each cutting strings to the widths of its destination. The remark travels beside the record as a
 * separate string, because the record holds only a reference to it. The QSL manager goes one way:
 * it is looked up for display and not written back.
 */
#include "logbook/qso_conversion.h"

#include <array>

namespace kelvo {

namespace {

// substr shortens the count to what is there, so a string below the width passes unchanged.
std::string Cut(std::string_view s, std::size_t width) { return std::string(s.substr(0, width)); }

// The same into a string that keeps its room (a record filled again and
// again allocates nothing).
void CutInto(std::string& to, std::string_view s, std::size_t width) {
  to.assign(s.substr(0, width));
}

// Each value in decimal with at least two digits ("07", "94", "123").
std::string TwoDigits(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) {
    // Only values below 10 get a zero; one above 99 keeps three digits and pushes those after it
    // to the right, where the caller's cut may drop them.
    if (v < 10) out.push_back('0');
    out += std::to_string(v);
  }
  return out;
}

std::string YesNo(bool yes) { return std::string(1, yes ? 'Y' : 'N'); }

long ValueOf(std::string_view text, std::size_t from, std::size_t count) {
  // substr throws when the start lies beyond the text, so a missing part is answered with 0 first:
  // the time "07" gives hour 7 and minute 0.
  if (from >= text.size()) return 0;
  return NumericValue(text.substr(from, count));
}

bool IsOneOf(std::string_view mode, std::initializer_list<std::string_view> modes) {
  for (std::string_view m : modes)
    if (m == mode) return true;
  return false;
}

}  // namespace

void RecordToForm(EntryForm& form, const QsoRecord& rec, std::string_view remark,
                  const QslManagerLookup& qslManager) {
  using W = EntryFormWidths;
  form.call = Cut(rec.Call, W::Call);
  form.mode = Cut(rec.Mode, W::Mode);
  form.freq = Cut(rec.Freq, W::Freq);
  form.name = Cut(rec.Name, W::Name);
  form.time = Cut(TwoDigits({rec.Hour, rec.Minute}), W::Time);
  form.date = Cut(TwoDigits({rec.Month, rec.Day, rec.Year}), W::Date);
  form.qth = Cut(rec.Qth, W::Qth);
  // Calling an empty std::function throws, so it is tested first and the field left blank.
  form.qslVia = qslManager ? Cut(qslManager(rec.Call), W::QslVia) : std::string();
  form.hisRst = Cut(std::to_string(rec.HisRst), W::Rst);
  form.myRst = Cut(std::to_string(rec.MyRst), W::Rst);
  form.qslSent = YesNo(rec.QslFlags & kQslSentBit);
  form.qslReceived = YesNo(rec.QslFlags & kQslReceivedBit);
  form.state = Cut(rec.State, W::State);
  form.county = Cut(rec.County, W::County);
  form.awards = Cut(rec.Awards, W::Awards);
  form.remark = Cut(remark, W::Remark);
  form.country = Cut(rec.Country, W::Country);
  form.cqZone = Cut(TwoDigits({rec.CqZone}), W::Zone);
  form.ituZone = Cut(TwoDigits({rec.ItuZone}), W::Zone);
  form.recFlags = rec.RecFlags;
}

void FormToRecord(const EntryForm& form, QsoRecord& rec, std::string& remark) {
  using W = QsoWidths;
  CutInto(rec.Call, form.call, W::Call);
  CutInto(rec.Mode, form.mode, W::Mode);
  CutInto(rec.Freq, form.freq, W::Freq);
  CutInto(rec.Name, form.name, W::Name);
  // Byte and word fields take the number as the machine would: cut to
  // their width.
  rec.Hour = static_cast<std::uint8_t>(ValueOf(form.time, 0, 2));
  rec.Minute = static_cast<std::uint8_t>(ValueOf(form.time, 2, 2));
  rec.Month = static_cast<std::uint8_t>(ValueOf(form.date, 0, 2));
  rec.Day = static_cast<std::uint8_t>(ValueOf(form.date, 2, 2));
  // The date is read by position, two characters for each part: "070494" gives month 7, day 4,
  // year 94.
  rec.Year = static_cast<std::uint8_t>(ValueOf(form.date, 4, 2));
  CutInto(rec.Qth, form.qth, W::Qth);
  rec.HisRst = static_cast<std::int16_t>(NumericValue(form.hisRst));
  rec.MyRst = static_cast<std::int16_t>(NumericValue(form.myRst));
  // Only a capital "Y" sets a bit; both together give 3. The flags are built anew, so other bits
  // the record had are lost.
  rec.QslFlags = static_cast<std::uint8_t>((form.qslSent == "Y" ? kQslSentBit : 0) |
                                           (form.qslReceived == "Y" ? kQslReceivedBit : 0));
  CutInto(rec.State, form.state, W::State);
  CutInto(rec.County, form.county, W::County);
  CutInto(rec.Awards, form.awards, W::Awards);
  CutInto(rec.Country, form.country, W::Country);
  rec.CqZone = static_cast<std::uint8_t>(NumericValue(form.cqZone));
  rec.ItuZone = static_cast<std::uint8_t>(NumericValue(form.ituZone));
  rec.RecFlags = form.recFlags;
  CutInto(remark, form.remark, EntryFormWidths::Remark);
}

std::string DefaultReportForMode(std::string_view mode) {
  // The comparison is exact: "ssb" in small letters matches neither list and gets an empty report.
  if (IsOneOf(mode, {"SSB", "FM", "AM", "A3", "A3A", "A3J", "F3"})) return "59";
  if (IsOneOf(mode, {"CW", "RTTY", "PCK", "A1", "A2", "A4", "A5", "F1", "F4", "F5", "ATOR", "AFSK",
                     "SSTV", "PSK", "FSK"}))
    return "599";
  return "";
}

void NewQsoDefaults(EntryForm& form, const Clock& clock, int autoDateTime, NewQsoScope scope) {
  if (scope == NewQsoScope::WholeForm) {
    form.call.clear();
    form.mode.clear();
    form.freq.clear();
    form.time.clear();
    form.date.clear();
  }
  // The clock is read once, so date and time come from the same moment even around midnight.
  DateTime now = clock.Now();
  // The remainder keeps two digits of the year: 2007 becomes 7 and is written "07".
  if (autoDateTime == 1 || autoDateTime == 3)
    form.date = TwoDigits({now.month, now.day, now.year % 100});
  if (autoDateTime == 2 || autoDateTime == 3) form.time = TwoDigits({now.hour, now.minute});
  // From here on the fields are emptied in both scopes; mode and frequency are left out so that
  // they survive a save.
  form.call.clear();
  form.name.clear();
  form.qth.clear();
  form.qslVia.clear();
  form.hisRst.clear();
  form.myRst.clear();
  form.state.clear();
  form.county.clear();
  form.awards.clear();
  form.country.clear();
  form.cqZone.clear();
  form.ituZone.clear();
  form.remark.clear();
  form.qslSent = YesNo(false);
  form.qslReceived = YesNo(false);
  form.recFlags = 0;
  // This must follow the clearing above, which empties the reports. After a save a kept "CW" fills
  // both with "599"; with the whole form emptied the mode is blank and so are they.
  std::string report = DefaultReportForMode(form.mode);
  form.hisRst = report;
  form.myRst = report;
}

}  // namespace kelvo
