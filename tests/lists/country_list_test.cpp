#include "lists/country_list.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

CountryEntry Row(std::string from, std::string to, std::string name, std::string region = "",
                 std::string cq = "14") {
  return {from, to, name, region, "EU", "28", cq, "51.5", "-0.1"};
}

std::vector<std::uint8_t> Bytes(const std::vector<CountryEntry>& rows) {
  std::vector<std::uint8_t> out(rows.size() * kCountryEntrySize);
  for (std::size_t i = 0; i < rows.size(); ++i)
    EncodeCountryEntry(rows[i], ByteSpan(out).subspan(i * kCountryEntrySize, kCountryEntrySize));
  return out;
}

TEST(CountryListTest, MissingFileWarnsAndLeavesTheListEmpty) {
  test::TempDir dir;
  RecordingNotifier notifier;
  CountryList list = LoadCountryList(dir.Path(), notifier);
  EXPECT_TRUE(list.Empty());
  ASSERT_EQ(notifier.notices.size(), 1u);
  EXPECT_EQ(notifier.notices[0], (Notice{"Warning", "DXCC File Not Found~", 1023}));
}

TEST(CountryListTest, RowsOfOneCountryMergeWhereverTheyStand) {
  test::TempDir dir;
  // Rows 1-2: one country with two ranges; row 4 joins it again after
  // another country; row 5 differs only in its region and row 6 only in
  // its CQ zone, so each starts a country of its own. Positions are not
  // compared: row 4's stays unused.
  CountryEntry late = Row("QC00", "QCZZ", "Qland");
  late.latitude = "9.9";
  dir.Write("dxcc.lst",
            Bytes({Row("QA00", "QAZZ", "Qland"), Row("QB00", "QBZZ", "Qland"),
                   Row("QZ00", "QZZZ", "Zedland"), late, Row("QD00", "QDZZ", "Qland", "Isles"),
                   Row("QE00", "QEZZ", "Qland", "", "15")}));
  RecordingNotifier notifier;
  CountryList list = LoadCountryList(dir.Path(), notifier);
  EXPECT_TRUE(notifier.notices.empty());
  const auto& c = list.Countries();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].name, "Qland");
  EXPECT_EQ(c[0].ranges,
            (std::vector<PrefixRange>{{"QA00", "QAZZ"}, {"QB00", "QBZZ"}, {"QC00", "QCZZ"}}));
  EXPECT_EQ(c[0].latitude, "51.5");
  EXPECT_EQ(c[1].name, "Zedland");
  EXPECT_EQ(c[2].region, "Isles");
  EXPECT_EQ(c[3].cqZone, "15");
}

TEST(CountryListTest, DamagedFileLoadsWhatIsWhole) {
  test::TempDir dir;
  std::vector<std::uint8_t> bytes =
      Bytes({Row("QA00", "QAZZ", "Qland"), Row("QZ00", "QZZZ", "Zed")});
  bytes[10] = 200;                  // name length beyond its 21-character field
  bytes.resize(bytes.size() - 10);  // the last row is cut short
  dir.Write("DXCC.LST", bytes);
  RecordingNotifier notifier;
  CountryList list = LoadCountryList(dir.Path(), notifier);
  ASSERT_EQ(list.Countries().size(), 1u);
  EXPECT_EQ(list.Countries()[0].name.size(), 21u);
  EXPECT_EQ(list.Countries()[0].name.substr(0, 5), "Qland");
  EXPECT_EQ(list.Countries()[0].region, "");
}

TEST(CountryListTest, SaveWritesOneRowPerRangeAndLoadsBackTheSame) {
  test::TempDir dir;
  std::vector<CountryEntry> rows = {Row("QA00", "QAZZ", "Qland"), Row("QZ00", "QZZZ", "Zed"),
                                    Row("QB00", "QBZZ", "Qland")};
  CountryList list;
  for (const auto& r : rows) list.AddRow(r);
  list.AddCountry(Row("QX00", "QXZZ", "Qland"));  // a new country even with a known name
  ASSERT_TRUE(SaveCountryList(list, dir.Path()));
  auto saved = ReadWholeFile(dir.Path() + "DXCC.LST");
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, Bytes({rows[0], rows[2], rows[1], Row("QX00", "QXZZ", "Qland")}));
  RecordingNotifier notifier;
  CountryList back = LoadCountryList(dir.Path(), notifier);
  // Loading merges the added country into the first one of its kind.
  ASSERT_EQ(back.Countries().size(), 2u);
  EXPECT_EQ(back.Countries()[0].ranges.size(), 3u);
}

TEST(CountryListTest, FailedSaveKeepsTheOldFile) {
  test::TempDir dir;
  std::vector<std::uint8_t> old = Bytes({Row("QA00", "QAZZ", "Qland")});
  dir.Write("DXCC.LST", old);
  // The new list cannot be written beside the old one.
  std::filesystem::create_directory(dir.Path() + "DXCC.LST.tmp");
  CountryList list;
  list.AddRow(Row("QZ00", "QZZZ", "Zed"));
  EXPECT_FALSE(SaveCountryList(list, dir.Path()));
  EXPECT_EQ(*ReadWholeFile(dir.Path() + "DXCC.LST"), old);
}

TEST(CountryListTest, PackedKeysKeepStringOrder) {
  const char* ordered[] = {"",     "Q",    "Q0",  "Q000", "Q7Q", "Q7Q0",
                           "Q7QA", "Q7QZ", "QZZ", "QZZ0", "\xC4"};
  for (std::size_t i = 1; i < std::size(ordered); ++i)
    EXPECT_LT(PackPrefixKey(ordered[i - 1]), PackPrefixKey(ordered[i])) << ordered[i];
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

// The ranges that hold a key, in list order, as a walk over every range
// finds them: ranges that overlap, nest, share ends, are reversed (hold
// nothing) or are added after the index was built.
TEST(CountryListTest, RangesContainingAKeyAreThoseAWalkFinds) {
  CountryList list;
  std::uint32_t seed = 7;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  auto prefix = [&] {
    std::string p(1 + next(3), 'A');
    for (char& c : p) c = static_cast<char>('A' + next(4));
    return p;
  };
  std::vector<std::string> keys;
  for (int i = 0; i < 300; ++i) {
    const std::string a = prefix(), b = prefix();
    // Some rows join a country met before, some start one.
    list.AddRow(Row(a, b, "Land " + std::to_string(next(60))));
    keys.push_back(a);
    keys.push_back(b);
    keys.push_back(b + "Z");
    if (i == 150) (void)list.RangesContaining("B");  // built once, then stale
  }
  keys.push_back("");
  ASSERT_LT(list.Countries().size(), 300u);
  for (const std::string& key : keys) {
    std::vector<std::pair<std::size_t, std::size_t>> walked, found;
    const std::uint64_t k = PackPrefixKey(key.substr(0, 4));
    for (std::size_t c = 0; c < list.Countries().size(); ++c)
      for (std::size_t r = 0; r < list.Countries()[c].ranges.size(); ++r) {
        const PrefixRange& range = list.Countries()[c].ranges[r];
        if (PackPrefixKey(range.from) <= k && k <= PackPrefixKey(range.to))
          walked.emplace_back(c, r);
      }
    for (const RangeHit& hit : list.RangesContaining(key))
      found.emplace_back(hit.country, hit.range);
    EXPECT_EQ(found, walked) << key;
  }
}

}  // namespace
}  // namespace kelvo
