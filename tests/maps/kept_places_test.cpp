// Contacts placed by the GRIDSQUARE kept beside a real logbook: those of
// the selection, at their squares' centres, and none of another contact.
#include "maps/kept_places.h"

#include <gtest/gtest.h>

#include <fstream>

#include "extras/kept_field_store.h"
#include "stats/selections.h"
#include "tests/support/temp_dir.h"

namespace kelvo::maps {
namespace {

// The test writes five contacts to a logbook, keeps a grid text for four of them and checks which
// ones KeptGridContacts places for a selection. The order matters: records are appended while the
// logbook is closed, the logbook is opened again, and the fields are stored against record numbers
// before the query reads them.
constexpr int kCw = 2, kBand20 = 5;

TEST(KeptPlaces, ContactsOfTheSelectionAreAtTheirKeptGridSquares) {
  test::TempDir dir;
  BandTable bands;
  ModeTable modes;
  NameLists names;
  SetDefaultBands(bands);
  SetDefaultModes(modes);
  BuildBandNameList(bands, names);
  BuildModeNameList(modes, names);
  LogBookFile log;
  log.SetLogPath(dir.Path(), "GRID.KLV");
  ASSERT_TRUE(log.OpenLogBook(bands, modes, names));
  log.CloseLogBook();
  struct Contact {
    const char* call;
    const char* freq;
    const char* country;
    bool confirmed;
    const char* grid;  // kept, or none
  };
  const Contact contacts[] = {
      {"W1AW", "14.020", "U.S.A.", true, "FN31pr"},
      {"DL1ABC", "7.010", "Germany", false, "JO62qm"},      // 40 m
      {"JA1ABC", "14.030", "Japan", false, "PM95vq12"},     // an extended square
      {"VK2ABC", "14.040", "Australia", false, "nowhere"},  // no locator
      {"G4ABC", "14.050", "England", false, nullptr},
  };
  std::vector<QsoRecord> records;
  {
    // The enclosing block destroys the stream, and so writes out the records, before the logbook
    // is opened again.
    std::ofstream file(dir.File("GRID.KLV"), std::ios::binary | std::ios::app);
    for (const Contact& c : contacts) {
      QsoRecord rec = ClearedQsoRecord();
      rec.Call = c.call;
      rec.Freq = c.freq;
      rec.Mode = "CW";
      rec.Country = c.country;
      rec.Year = 24;
      rec.Month = 1;
      rec.Day = 5;
      rec.QslFlags = c.confirmed ? kQslReceivedBit : 0;
      const QsoBytes bytes = EncodeQsoRecord(rec);
      file.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
      // Put below takes the record as well as its number.
      records.push_back(rec);
    }
  }
  ASSERT_TRUE(log.OpenLogBook(bands, modes, names));
  {
    KeptFieldStore store;
    ASSERT_TRUE(store.Open(log, KeptFieldStore::Access::Write)) << store.Failure();
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (contacts[i].grid == nullptr) continue;
      KeptFields fields;
      fields.Set("GRIDSQUARE", contacts[i].grid, 0);
      // Record numbers start at 1, the vector's indexes at 0.
      ASSERT_TRUE(store.Put(static_cast<std::int32_t>(i + 1), records[i], fields));
    }
  }

  const std::vector<PlacedContact> twenty = KeptGridContacts(log, bands, names, kBand20, kCw);
  // Of the five, Germany is on 40 m, "nowhere" is no grid square and England has none kept.
  ASSERT_EQ(twenty.size(), 2u);
  EXPECT_EQ(twenty[0].country, "U.S.A.");
  EXPECT_TRUE(twenty[0].confirmed);
  // N, 1 and r give 40 + 1 + 17/24 degrees, and half a subsquare, 1/48, makes 41.72917.
  EXPECT_NEAR(twenty[0].place.latitude, 41.72917, 1e-4);  // FN31pr's centre
  EXPECT_NEAR(twenty[0].place.longitudeWest, 72.70833, 1e-4);
  EXPECT_EQ(twenty[1].country, "Japan");
  EXPECT_FALSE(twenty[1].confirmed);
  // Germany joins the two; Australia and England have no usable square in any selection.
  EXPECT_EQ(KeptGridContacts(log, bands, names, stats::kBandAll, stats::kModeMix).size(), 3u);
  EXPECT_TRUE(KeptGridContacts(log, bands, names, kBand20, 1).empty());  // SSB
}

}  // namespace
}  // namespace kelvo::maps
