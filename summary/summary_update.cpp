/*
 * Files one contact under its country, its zones, its mode and its band, or takes it out again.
 * Adding relies on the checks and the country lookup already done for the contact, while removing
 * runs both again on the stored record and so overwrites that shared state. Both end in
 * CountContact, which alone changes the counters.
 */
#include "summary/summary_update.h"

#include "platform/bytes.h"

namespace kelvo {

void CountContact(LogSummary& summary, CountryCounts* country, long cqZone, long ituZone, int mode,
                  int band, bool confirmed, int delta) {
  // CountTable::At does not check its indices; mode 0 would address a slot outside the array.
  if (!CountTable::InRange(mode, band)) return;
  auto bump = [&](CountTable& table) {
    CountPair& pair = table.At(mode, band);
    Bump(pair.worked, delta);
    // Confirmed moves only together with worked, so removing a contact needs the same QSL state it
    // was added with.
    if (confirmed) Bump(pair.confirmed, delta);
  };
  if (country != nullptr && !country->name.empty()) bump(country->counts);
  if (cqZone >= 1 && cqZone <= kCqZones) bump(summary.Zones().Cq(static_cast<int>(cqZone)));
  if (ituZone >= 1 && ituZone <= kItuZones) bump(summary.Zones().Itu(static_cast<int>(ituZone)));
}

SummaryPaths SummaryPathsOf(const LogBookFile& log) {
  return {log.CompanionPath("CSU"), log.CompanionPath("ZSU")};
}

std::string ZoneText(std::uint8_t zone) {
  std::string text = std::to_string(zone);
  // 7 gives "07" and 12 stays "12"; a stored value of 100 or more keeps its three digits.
  return text.size() == 1 ? "0" + text : text;
}

void TakeLookedUpCountry(const CountryLookupState& lookup, EntryForm& form) {
  const CountryEntry& current = lookup.current;
  form.country = current.name.substr(0, EntryFormWidths::Country);
  form.cqZone = current.cqZone.substr(0, EntryFormWidths::Zone);
  form.ituZone = current.ituZone.substr(0, EntryFormWidths::Zone);
}

void AddContactCounts(SummaryContext& ctx, const EntryForm& stored) {
  // No check runs here: the flags, and the mode and band used below, must still belong to this
  // contact.
  if (!ctx.checks.CallValid || !ctx.checks.ModeValid || !ctx.checks.FreqValid) return;
  const CountryEntry& current = ctx.lookup.current;
  ctx.summary.FindOrAddCountryCounts(current.name, current.continent);
  CountContact(ctx.summary, ctx.summary.CurrentCountryCounts(), NumericValue(current.cqZone),
               NumericValue(current.ituZone), ctx.checks.CurrentMode, ctx.checks.CurrentBand,
               stored.qslReceived == "Y", +1);
}

void RemoveContactCounts(SummaryContext& ctx, const QsoRecord& stored) {
  // The results are kept in variables so that all three checks run, even when the first one fails.
  const bool callValid = CheckCall(stored.Call, ctx.checks);
  const bool modeValid = CheckMode(stored.Mode, ctx.lists, ctx.checks);
  const bool freqValid = CheckFreq(stored.Freq, ctx.bands, ctx.checks);
  if (!callValid || !modeValid || !freqValid) return;
  CountryCandidates candidates;
  LookupByName(ctx.countries, stored.Call, stored.Country, ZoneText(stored.CqZone),
               ZoneText(stored.ItuZone), ctx.lookup, candidates, ctx.chooser);
  // The name and zones come from the record itself; the lookup supplies only the continent.
  ctx.summary.FindOrAddCountryCounts(stored.Country, ctx.lookup.current.continent);
  CountContact(ctx.summary, ctx.summary.CurrentCountryCounts(), stored.CqZone, stored.ItuZone,
               ctx.checks.CurrentMode, ctx.checks.CurrentBand,
               (stored.QslFlags & kQslReceivedBit) != 0, -1);
}

}  // namespace kelvo
