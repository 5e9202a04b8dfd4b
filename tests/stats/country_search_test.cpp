/*
 * Checks the search for a country by a typed prefix or call: the text is completed to a call,
 * looked up in the country list, and the matching node of the summary is selected, or added if
 * absent.
 */
#include "stats/country_search.h"

#include <gtest/gtest.h>

namespace kelvo::stats {
namespace {

// Texts of one to three characters get "3AA" appended; from four characters on they stay as typed.
TEST(CountrySearchTest, ShortTextsBecomeACallInsideThePrefix) {
  struct Case {
    const char* text;
    const char* call;
  } cases[] = {
      {"K", "K3AA"}, {"DL", "DL3AA"}, {"KH6", "KH63AA"}, {"KA1B", "KA1B"}, {"VP2EAB", "VP2EAB"}};
  for (const Case& c : cases) EXPECT_EQ(CountrySearchCall(c.text), c.call) << c.text;
}

// Counts both kinds of question, so asked staying 0 proves the operator was not consulted.
struct RecordingChooser : CountryChooser {
  int asked = 0;
  std::size_t ChooseCountry(const CountryCandidates&) override { return ++asked, 1; }
  bool AddCountry(const std::string&, CountryEntry&) override { return ++asked, false; }
};

TEST(CountrySearchTest, OneLetterFindsTheCountryAndAddsItsEmptyNode) {
  CountryList list;
  CountryEntry usa;
  usa.prefixFrom = "K00";
  usa.prefixTo = "KZZ";
  usa.name = "United States";
  usa.continent = "NA";
  list.AddCountry(usa);
  CountryLookupState lookup;
  CountryCandidates candidates;
  RecordingChooser chooser;
  LogSummary summary;
  // Kenya takes index 0, so the new node must appear, and be current, at index 1.
  summary.FindOrAddCountryCounts("Kenya", "AF");

  // "K" alone lies below "K00"; only with "3AA" appended does it match.
  const CountryCounts& node =
      SelectSearchedCountry("K", list, lookup, candidates, chooser, summary);
  EXPECT_EQ(chooser.asked, 0);
  EXPECT_TRUE(lookup.found);
  EXPECT_EQ(lookup.lastKey, "K3AA");
  EXPECT_EQ(node.name, "United States");
  EXPECT_EQ(node.continent, "NA");
  ASSERT_EQ(summary.Countries().size(), 2u);
  EXPECT_EQ(summary.CurrentCountryCounts(), &summary.Countries()[1]);
  EXPECT_EQ(node.counts.At(1, 1).worked, 0);
}

}  // namespace
}  // namespace kelvo::stats
