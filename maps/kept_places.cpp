/*
 * Collects the contacts that can be placed by a kept grid square, walking the store's entries and
 * matching them to their logbook records. An entry that fails a test is skipped without ending the
 * walk.
 */
#include "maps/kept_places.h"

#include <string>

#include "checks/field_checks.h"
#include "extras/kept_field_store.h"
#include "geo/great_circle.h"
#include "stats/selections.h"

namespace kelvo::maps {

namespace {

// A GRIDSQUARE of eight characters (the extended square) is placed by its
// first six.
bool PlaceOf(std::string_view grid, GeoPoint& place) {
  if (grid.size() > 6) grid = grid.substr(0, 6);
  return GridSquareCentre(grid, place.latitude, place.longitudeWest);
}

}  // namespace

std::vector<PlacedContact> KeptGridContacts(const LogBookFile& log, const BandTable& bands,
                                            const NameLists& names, int band, int mode) {
  std::vector<PlacedContact> placed;
  KeptFieldStore store;
  if (!store.Open(log, KeptFieldStore::Access::Read) || !store.Exists()) return placed;
  KeptEntry entry;
  QsoRecord rec;
  std::string remark;
  CheckState checks;
  for (KeptFieldStore::Cursor cursor = store.Entries(); cursor.Next(entry);) {
    if (entry.damaged) continue;
    const KeptField* grid = entry.fields.Find("GRIDSQUARE");
    GeoPoint place;
    if (grid == nullptr || !PlaceOf(grid->value, place)) continue;
    // The record is fetched by the entry's number, so BelongsTo must confirm that the record found
    // there is the one the fields were kept for.
    if (!log.ReadContact(entry.number, rec, remark) || !entry.BelongsTo(rec) ||
        (rec.RecFlags & kDeletedBit) != 0)
      continue;
    // Both checks must come first, since the band and mode compared below are read from checks.
    if (!CheckFreq(rec.Freq, bands, checks) || !CheckMode(rec.Mode, names, checks)) continue;
    if (checks.CurrentBand < stats::FirstBand(band) || checks.CurrentBand > stats::LastBand(band) ||
        checks.CurrentMode < stats::FirstMode(mode) || checks.CurrentMode > stats::LastMode(mode))
      continue;
    placed.push_back({rec.Country, place, (rec.QslFlags & kQslReceivedBit) != 0});
  }
  return placed;
}

}  // namespace kelvo::maps
