/*
 * Turns a parsed spot into a ClassifiedSpot and supplies the words and colours its status is shown
 * with. ClassifySpot finds the country by prefix, the band through the frequency check and the
 * mode from comment or frequency; StatusAgainst then reads the worked and confirmed counters for
 * that place. Nothing is kept between calls, so a status is as current as the summary passed in.
 */
#include "spots/spot_status.h"

#include "checks/field_checks.h"
#include "lists/country_lookup.h"

namespace kelvo {

std::string_view StatusText(SpotStatus status) {
  switch (status) {
    case SpotStatus::NewCountry:
      return "NEW COUNTRY";
    case SpotStatus::NewBand:
      return "NEW BAND";
    case SpotStatus::NewMode:
      return "NEW MODE";
    case SpotStatus::NotConfirmed:
      return "NOT CFM";
    case SpotStatus::Worked:
      return "worked";
    case SpotStatus::Unknown:
      break;
  }
  return "";
}

std::uint8_t StatusAttr(SpotStatus status) {
  switch (status) {
    case SpotStatus::NewCountry:
      return 0x0C;
    case SpotStatus::NewBand:
      return 0x0E;
    case SpotStatus::NewMode:
      return 0x0D;
    case SpotStatus::NotConfirmed:
      return 0x0A;
    case SpotStatus::Worked:
    case SpotStatus::Unknown:
      break;
  }
  return 0x07;
}

std::string SpotNoteText(const ClassifiedSpot& spot) {
  return std::string(StatusText(spot.status)) + "  " + SpotKhzText(spot.line.hz) + "  " +
         spot.line.call + "  " + spot.country;
}

std::string SpotModeField(const ClassifiedSpot& spot, const ModeTable& modes) {
  std::string name = spot.logbookMode != 0 ? modes.Name(spot.logbookMode) : spot.mode.name;
  return name.substr(0, 4);
}

std::string SpotCountry(const CountryList& countries, std::string_view call) {
  const std::string key = LookupKey(call);
  const std::vector<RangeHit> hits = countries.RangesContaining(key);
  const RangeHit* best = nullptr;
  std::uint64_t bestWidth = 0;
  for (const RangeHit& hit : hits) {
    const PrefixRange& r = countries.Countries()[hit.country].ranges[hit.range];
    std::uint64_t width = PackPrefixKey(r.to) - PackPrefixKey(r.from);
    // `!best` lets the first hit in, as bestWidth starts at 0. The strict comparison keeps the
    // earlier of two equally narrow ranges.
    if (!best || width < bestWidth) {
      best = &hit;
      bestWidth = width;
    }
  }
  return best ? countries.Countries()[best->country].name : std::string();
}

SpotStatus StatusAgainst(const LogSummary& summary, std::string_view name, int band, int mode) {
  const std::size_t node = summary.FindCountryNode(name);
  if (node == LogSummary::kNone) return SpotStatus::NewCountry;
  const CountTable& counts = summary.Countries()[node].counts;
  bool workedAnywhere = false, workedOnBand = false;
  for (int m = 1; m <= kSummaryModes; ++m)
    for (int b = 1; b <= kSummaryBands; ++b)
      if (counts.At(m, b).worked != 0) {
        workedAnywhere = true;
        workedOnBand = workedOnBand || b == band;
      }
  // A node alone does not prove a contact: while all its worked counts are zero, the country is
  // still new.
  if (!workedAnywhere) return SpotStatus::NewCountry;
  // Tested only now, so a new country is reported even on an unknown band. The 1 stands in for the
  // mode, which leaves the band as the thing tested.
  if (!CountTable::InRange(1, band)) return SpotStatus::Unknown;
  if (!workedOnBand) return SpotStatus::NewBand;
  // A new band needs no known mode, so the mode is checked after it.
  if (!CountTable::InRange(mode, band)) return SpotStatus::Unknown;
  const CountPair here = counts.At(mode, band);
  if (here.worked == 0) return SpotStatus::NewMode;
  if (here.confirmed == 0) return SpotStatus::NotConfirmed;
  return SpotStatus::Worked;
}

ClassifiedSpot ClassifySpot(const SpotLine& line, const SpotContext& context) {
  ClassifiedSpot spot;
  spot.line = line;
  spot.country = SpotCountry(context.countries, line.call);
  spot.countryKnown = !spot.country.empty();
  // Set after `countryKnown`, which keeps this placeholder from being looked up in the summary as
  // if it were a country's name.
  if (!spot.countryKnown) spot.country = kUnknownCountry;
  CheckState checks;
  // The check takes MHz text, so 14025000 Hz goes in as "14.025". When it fails, the band stays 0.
  if (CheckFreq(SpotMhzText(line.hz), context.bands, checks)) spot.band = checks.CurrentBand;
  spot.mode = ModeOfSpot(line.comment, line.hz);
  spot.logbookMode = LogbookModeOf(spot.mode, context.modes);
  spot.status = spot.countryKnown
                    ? StatusAgainst(context.summary, spot.country, spot.band, spot.logbookMode)
                    : SpotStatus::Unknown;
  return spot;
}

LogSummary CopyCountryCounts(const LogSummary& summary) {
  LogSummary copy;
  for (const CountryCounts& node : summary.Countries()) copy.AppendCountry(node);
  return copy;
}

}  // namespace kelvo
