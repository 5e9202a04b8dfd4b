/*
 * Checks the fixed-size row in which a CountryEntry is stored. Sample is encoded into a
 * zero-filled buffer, which is read back both byte by byte at fixed offsets and through
 * DecodeCountryEntry. The reset values are compared separately.
 */
#include "lists/country_entry.h"

#include <gtest/gtest.h>

#include <array>

namespace kelvo {
namespace {

CountryEntry Sample() {
  return {"QX00", "QXZZ", "Qland", "North", "EU", "28", "14", "51.5", "-0.12"};
}

TEST(CountryEntryTest, FieldsSitAtTheirOffsets) {
  std::array<std::uint8_t, kCountryEntrySize> row{};
  EncodeCountryEntry(Sample(), row);
  // Each field is a length byte followed by its characters: for offset 10, row[10] is 5 and bytes
  // 11 to 15 spell Qland.
  auto text = [&](std::size_t off) {
    return std::string(row.begin() + off + 1, row.begin() + off + 1 + row[off]);
  };
  EXPECT_EQ(text(0), "QX00");
  EXPECT_EQ(text(5), "QXZZ");
  EXPECT_EQ(text(10), "Qland");
  EXPECT_EQ(text(32), "North");
  EXPECT_EQ(text(46), "EU");
  EXPECT_EQ(text(49), "28");
  EXPECT_EQ(text(52), "14");
  EXPECT_EQ(text(55), "51.5");
  EXPECT_EQ(text(61), "-0.12");
  EXPECT_EQ(DecodeCountryEntry(row), Sample());
}

TEST(CountryEntryTest, OverlongFieldsAreCutToTheirWidth) {
  CountryEntry e = Sample();
  // The name has room for 21 characters, since bytes 10 to 31 include its length byte; one more
  // would run into the region at 32.
  e.name = "A Country Name Of 30 Characters";
  e.longitude = "-123.456";
  std::array<std::uint8_t, kCountryEntrySize> row{};
  EncodeCountryEntry(e, row);
  CountryEntry back = DecodeCountryEntry(row);
  EXPECT_EQ(back.name, "A Country Name Of 30 ");
  EXPECT_EQ(back.longitude, "-123.4");
  EXPECT_EQ(back.latitude, "51.5");  // the neighbour is untouched
}

TEST(CountryEntryTest, ResetStates) {
  CountryEntry slot = ResetCandidateEntry();
  EXPECT_EQ(slot.name, "Unknown Country");
  EXPECT_EQ(slot.continent + slot.ituZone + slot.cqZone, "******");
  EXPECT_EQ(slot.prefixFrom + slot.prefixTo + slot.region, "");
  CountryEntry current = ResetCurrentCountry();
  EXPECT_EQ(current.name, "Unknown Country");
  EXPECT_EQ(current.latitude, "0.1");
  EXPECT_EQ(current.longitude, "0.1");
}

}  // namespace
}  // namespace kelvo
