/*
 * Boils one pass over the logbook down to the numbers the charts plot. While scanning,
 * CountActivity tallies the contacts and keeps the earliest worked and confirmed date of each
 * country. Only after the scan do those dates become events, sorted and summed into running
 * totals, so the contacts may be stored in any date order.
 */
#include "maps/activity.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "checks/field_checks.h"
#include "logbook/qso_scanner.h"

namespace kelvo::maps {

int FullYear(int storedYear) {
  const int y = storedYear % 100;
  return y + (y >= 50 ? 1900 : 2000);
}

ActivityFigures CountActivity(const LogBookFile& log, const BandTable& bands,
                              const NameLists& names) {
  ActivityFigures figures;
  struct FirstDates {
    int worked = 0;
    int confirmed = 0;
  };
  std::unordered_map<std::string, FirstDates> countries;
  QsoRecord rec;
  CheckState checks;
  for (QsoScanner scan = log.Scan(); scan.Next();) {
    if ((RawRecFlags(scan.Raw()) & kDeletedBit) != 0) continue;
    scan.Record(rec);
    ++figures.contacts;
    // The check state outlives a single contact, so CurrentBand is read only when CheckFreq
    // accepts the frequency.
    const int band = CheckFreq(rec.Freq, bands, checks) ? checks.CurrentBand : 0;
    CheckMode(rec.Mode, names, checks);
    const int mode = checks.CurrentMode >= 1 && checks.CurrentMode <= 6 ? checks.CurrentMode : 7;
    const int year = FullYear(rec.Year);
    figures
        .perYear[year][static_cast<std::size_t>(band >= 1 && band <= kSummaryBands ? band : 0)]++;
    figures.perMode[static_cast<std::size_t>(mode)]++;
    if (rec.Country.empty()) continue;
    // Packed so that integer order is date order: 7 March 1998 becomes 19980307. That leaves 0
    // free to mean no date yet.
    const int date = year * 10000 + rec.Month * 100 + rec.Day;
    FirstDates& first = countries[rec.Country];
    if (first.worked == 0 || date < first.worked) first.worked = date;
    if ((rec.QslFlags & kQslReceivedBit) != 0 && (first.confirmed == 0 || date < first.confirmed))
      first.confirmed = date;
  }
  // Each country adds to the worked count on its first date and to the
  // confirmed count on its first confirmed date.
  std::vector<std::pair<int, bool>> events;  // date, confirmed
  for (const auto& [name, first] : countries) {
    events.push_back({first.worked, false});
    if (first.confirmed != 0) events.push_back({first.confirmed, true});
  }
  std::sort(events.begin(), events.end());
  ClimbStep totals;
  for (const auto& [date, confirmed] : events) {
    (confirmed ? totals.confirmed : totals.worked)++;
    totals.date = date;
    // Events of one date share a step, the later totals replacing the earlier: two countries first
    // worked and one confirmed on 19980307 give one step, not three.
    if (!figures.climb.empty() && figures.climb.back().date == date)
      figures.climb.back() = totals;
    else
      figures.climb.push_back(totals);
  }
  return figures;
}

}  // namespace kelvo::maps
