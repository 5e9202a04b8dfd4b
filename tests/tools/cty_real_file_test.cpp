// The installed cty.dat, converted and loaded as the program loads it:
// every key a call can start with finds at most one country, and that is
// the country of the longest prefix the key starts with.
#include <gtest/gtest.h>

#include <iostream>
#include <unordered_map>

#include "lists/country_list.h"
#include "lists/country_lookup.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/conversion_checks.h"
#include "tools/cty_convert.h"
#include "tools/cty_dat.h"

namespace kelvo {
namespace {

struct Expected {
  std::string name, cqZone, ituZone;
};

// True when an entity other than `self` lists a prefix or a call that
// begins with `prefix`.
bool ListedUnder(const CtyFile& file, const CtyEntity& self, const std::string& prefix) {
  for (const CtyEntity& e : file.entities) {
    if (&e == &self) continue;
    for (const CtyPrefix& p : e.prefixes)
      if (p.text.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// Longest-prefix answers straight from the file: the first DXCC entity that
// lists a prefix owns it. An entity that lists exact calls only owns its
// primary prefix, when that is a key (up to four digits, capitals and "/")
// under which no other entity lists anything.
std::unordered_map<std::uint64_t, Expected> PrefixOwners(const CtyFile& file) {
  std::unordered_map<std::uint64_t, Expected> owners;
  for (const CtyEntity& e : file.entities) {
    if (e.otherAwardList) continue;
    bool owned = false;
    for (const CtyPrefix& p : e.prefixes) {
      if (p.exactCall || p.text.size() > 4) continue;
      owned =
          owners
              .emplace(PackPrefixKey(p.text),
                       Expected{CountryNameFor(e.name), TwoDigitZone(p.cqZone.value_or(e.cqZone)),
                                TwoDigitZone(p.ituZone.value_or(e.ituZone))})
              .second ||
          owned;
    }
    const std::string& primary = e.primaryPrefix;
    const bool key =
        !primary.empty() && primary.size() <= 4 &&
        primary.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ/") == std::string::npos;
    if (!owned && key && !ListedUnder(file, e, primary))
      owners.emplace(
          PackPrefixKey(primary),
          Expected{CountryNameFor(e.name), TwoDigitZone(e.cqZone), TwoDigitZone(e.ituZone)});
  }
  return owners;
}

TEST(CtyRealFileTest, EveryKeyOfACallFindsAtMostTheLongestPrefix) {
  auto bytes = ReadWholeFile(KELVO_CTY_DAT);
  ASSERT_TRUE(bytes) << KELVO_CTY_DAT;
  CtyFile file =
      ParseCtyDat(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  EXPECT_TRUE(file.problems.empty()) << file.problems.front();
  CtyConversion conv = ConvertCty(file.entities);
  ExpectDisjointAndJoined(conv.rows);
  std::cout << "rows: " << conv.rows.size() << ", countries: " << conv.countries << "\n";

  std::vector<std::uint8_t> out(conv.rows.size() * kCountryEntrySize);
  for (std::size_t i = 0; i < conv.rows.size(); ++i)
    EncodeCountryEntry(conv.rows[i],
                       ByteSpan(out).subspan(i * kCountryEntrySize, kCountryEntrySize));
  test::TempDir dir;
  dir.Write("DXCC.LST", out);
  RecordingNotifier notifier;
  CountryList list = LoadCountryList(dir.Path(), notifier);
  // Every (name, continent, zones, region) is a country of its own.
  EXPECT_EQ(list.Countries().size(), conv.countries);
  for (const CountryEntry& row : conv.rows) {
    ASSERT_LE(row.name.size(), kCountryNameWidth);
    ASSERT_EQ(row.cqZone.size(), 2u) << row.name;
    ASSERT_EQ(row.ituZone.size(), 2u) << row.name;
  }

  auto owners = PrefixOwners(file);
  const std::string chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::size_t keys = 0, resolved = 0;
  std::string key;
  // All keys of one to four characters, each checked against its longest
  // listed prefix.
  auto check = [&]() {
    ++keys;
    const Expected* want = nullptr;
    for (std::size_t len = key.size(); len > 0 && !want; --len) {
      auto it = owners.find(PackPrefixKey(std::string_view(key).substr(0, len)));
      if (it != owners.end()) want = &it->second;
    }
    std::vector<RangeHit> hits = list.RangesContaining(key);
    ASSERT_LE(hits.size(), 1u) << key;
    ASSERT_EQ(hits.size(), want ? 1u : 0u) << key;
    if (!want) return;
    ++resolved;
    const Country& got = list.Countries()[hits[0].country];
    ASSERT_EQ(got.name + " " + got.cqZone + " " + got.ituZone,
              want->name + " " + want->cqZone + " " + want->ituZone)
        << key;
  };
  for (char a : chars) {
    key.assign(1, a);
    check();
    for (char b : chars) {
      key.resize(1);
      key += b;
      check();
      for (char c : chars) {
        key.resize(2);
        key += c;
        check();
        for (char d : chars) {
          key.resize(3);
          key += d;
          check();
        }
      }
    }
  }
  std::cout << keys << " keys, " << resolved << " with a country\n";
  EXPECT_GT(resolved, keys / 2);

  // The headquarters listed by exact calls only, reached through their
  // primary prefixes.
  CountryCandidates candidates;
  for (auto [call, name] :
       {std::pair{"4U1ITU", "ITU HQ"}, std::pair{"4U1UN", "United Nations HQ"}}) {
    ASSERT_EQ(FindCandidates(list, LookupKey(call), candidates), 1u) << call;
    EXPECT_EQ(candidates.slots[0].name, name) << call;
  }
}

}  // namespace
}  // namespace kelvo
