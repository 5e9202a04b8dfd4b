/*
 * Exercises the way from a call sign to a country. LookupKey shortens the call to a key,
 * FindCandidates collects the countries whose ranges hold it, and LookupByPrefix joins the two,
 * asking a CountryChooser when several match or none does. LookupByName tries name and zones first
 * and then goes the same way. The outcome lands in CountryLookupState, whose lastKey suppresses a
 * repeated lookup, so a test that repeats a call has to empty it first. The last tests cover the
 * prefill and padding helpers alone.
 */
#include "lists/country_lookup.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// Answers the operator's questions from a script and remembers them.
class ScriptedChooser : public CountryChooser {
 public:
  std::size_t ChooseCountry(const CountryCandidates& c) override {
    chooseCalls.push_back(c);
    return slotToChoose;
  }
  // The slot comes in prefilled and goes back unedited, whatever the answer; false stands for
  // leaving with Esc.
  bool AddCountry(const std::string& key, CountryEntry& slot) override {
    addKeys.push_back(key);
    prefills.push_back(slot);
    return addAnswer;
  }
  // Counts from 1, so 2 picks slots[1].
  std::size_t slotToChoose = 1;
  bool addAnswer = false;
  std::vector<CountryCandidates> chooseCalls;
  std::vector<std::string> addKeys;
  std::vector<CountryEntry> prefills;
};

CountryEntry Row(std::string from, std::string to, std::string name, std::string cq = "14",
                 std::string itu = "28") {
  return {from, to, name, "", "EU", itu, cq, "51.5", "-0.1"};
}

// Qland holds Q00-QZZ, Hiland QH60-QH6Z, Sevenland Q7Q0-Q7QZ.
CountryList Fixture() {
  CountryList list;
  list.AddRow(Row("Q00", "QZZ", "Qland"));
  list.AddRow(Row("QH60", "QH6Z", "Hiland", "31", "61"));
  list.AddRow(Row("Q7Q0", "Q7QZ", "Sevenland", "05", "08"));
  return list;
}

// Keeps state and candidates across ByPrefix calls, so a second call sees the lastKey the first
// one left.
struct Lookup {
  CountryList list = Fixture();
  CountryLookupState state;
  CountryCandidates candidates;
  ScriptedChooser chooser;
  void ByPrefix(const std::string& call) { LookupByPrefix(list, call, state, candidates, chooser); }
};

TEST(CountryLookupTest, KeysMatchTheRangesThatHoldThem) {
  struct Case {
    const char* call;
    std::string names;  // of the candidates, in list order
  } cases[] = {
      {"QH6ABC", "Qland|Hiland"},  // both ranges hold QH6A
      {"Q1ABC", "Qland"},
      {"Q7QAB", "Qland|Sevenland"},  // key Q7QA
      {"Q7Q", "Qland"},              // sorts before Q7Q0
      {"QZZ9", ""},                  // sorts after QZZ
      {"Q", ""},                     // sorts before Q00
      {"AB1CD", ""},
  };
  CountryList list = Fixture();
  CountryCandidates candidates;
  for (const auto& c : cases) {
    // Keys and bounds compare as text: QH6A lies between QH60 and QH6Z, while Q7Q, being a shorter
    // beginning of Q7Q0, sorts below it. candidates is reused, so only the first n slots belong to
    // this case.
    std::size_t n = FindCandidates(list, LookupKey(c.call), candidates);
    std::string names;
    for (std::size_t i = 0; i < n; ++i) names += (i ? "|" : "") + candidates.slots[i].name;
    EXPECT_EQ(names, c.names) << c.call;
  }
}

TEST(CountryLookupTest, KeyIsFourCharactersWithTheFirstSlashAsThree) {
  // Q/QX1AB reads as Q3QX1AB and is cut to Q3QX. A second slash stays, and a call under four
  // characters is not filled up.
  EXPECT_EQ(LookupKey("Q/QX1AB"), "Q3QX");
  EXPECT_EQ(LookupKey("Q//A"), "Q3/A");
  EXPECT_EQ(LookupKey("QX1"), "QX1");
  EXPECT_EQ(LookupKey("QX1ABC/P"), "QX1A");
}

TEST(CountryLookupTest, SeveralMatchesAskTheOperator) {
  Lookup l;
  l.chooser.slotToChoose = 2;
  l.ByPrefix("QH6ABC");
  ASSERT_EQ(l.chooser.chooseCalls.size(), 1u);
  EXPECT_EQ(l.chooser.chooseCalls[0].count, 2u);
  EXPECT_EQ(l.state.current.name, "Hiland");
  EXPECT_EQ(l.state.current.cqZone, "31");
  EXPECT_EQ(l.state.current.prefixFrom, "");  // the result keeps its prefixes
  EXPECT_TRUE(l.state.found);
  EXPECT_EQ(l.candidates.count, 2u);
  EXPECT_EQ(l.state.lastKey, "QH6A");
  // Only two are real: a choice beyond them is taken as the nearest real one.
  l.chooser.slotToChoose = 7;
  // Without this the key QH6A would equal lastKey and the new choice would not be asked for.
  l.state.lastKey.clear();
  l.ByPrefix("QH6ABC");
  EXPECT_EQ(l.state.current.name, "Hiland");
  // A chooser that cannot ask takes none: no country, as after Esc in New Country.
  l.chooser.slotToChoose = kNoCountryChosen;
  l.state.lastKey.clear();
  l.ByPrefix("QH6ABC");
  EXPECT_EQ(l.state.current.name, "UnKnown Country");
  EXPECT_EQ(l.state.current.cqZone, "00");
  EXPECT_FALSE(l.state.found);
}

TEST(CountryLookupTest, OneMatchNeedsNoQuestion) {
  Lookup l;
  l.ByPrefix("Q1ABC");
  EXPECT_TRUE(l.chooser.chooseCalls.empty());
  EXPECT_TRUE(l.chooser.addKeys.empty());
  EXPECT_EQ(l.state.current.name, "Qland");
  EXPECT_TRUE(l.state.found);
}

TEST(CountryLookupTest, SameFirstFourCharactersAreNotLookedUpAgain) {
  Lookup l;
  l.ByPrefix("QH6A");
  // A marker that a real lookup would overwrite; QH6A and QH6AB share the key QH6A, so it has to
  // survive.
  l.state.current.name = "left by the last lookup";
  l.ByPrefix("QH6AB");
  EXPECT_EQ(l.chooser.chooseCalls.size(), 1u);
  EXPECT_EQ(l.state.current.name, "left by the last lookup");
  l.ByPrefix("Q1ABC");
  EXPECT_EQ(l.state.current.name, "Qland");
  // A new contact empties the key, so the same call is looked up again.
  l.state.Reset();
  EXPECT_EQ(l.state.current, ResetCurrentCountry());
  l.ByPrefix("Q1ABC");
  EXPECT_EQ(l.state.current.name, "Qland");
  EXPECT_EQ(l.state.lastKey, "Q1AB");
}

TEST(CountryLookupTest, NoMatchOffersANewCountryPrefilledFromTheKey) {
  Lookup l;
  l.ByPrefix("AB1CD");
  ASSERT_EQ(l.chooser.addKeys, std::vector<std::string>{"AB1C"});
  EXPECT_EQ(l.chooser.prefills[0].prefixFrom, "AB1");
  EXPECT_EQ(l.chooser.prefills[0].prefixTo, "AB1");
  // Escaped: the prefill is the result and nothing was found.
  EXPECT_EQ(l.state.current.name, "UnKnown Country");
  EXPECT_EQ(l.state.current.cqZone, "00");
  EXPECT_EQ(l.state.current.latitude, "0.0");
  EXPECT_FALSE(l.state.found);
  EXPECT_EQ(l.candidates.count, 1u);

  l.chooser.addAnswer = true;
  l.ByPrefix("AC1CD");
  EXPECT_TRUE(l.state.found);
}

TEST(CountryLookupTest, MoreThanEightMatchesAreCountedButNotStored) {
  CountryList list;
  // Distinct names keep the ten rows from merging into one country, though they share one range.
  for (int i = 0; i < 10; ++i) list.AddRow(Row("Q", "QZZZ", "Land " + std::to_string(i)));
  CountryCandidates candidates;
  EXPECT_EQ(FindCandidates(list, "QA", candidates), 10u);
  // count goes past the stored slots, so a loop over slots has to stop at the eighth whatever
  // count says.
  EXPECT_EQ(candidates.count, 10u);
  EXPECT_EQ(candidates.slots[7].name, "Land 7");
}

TEST(CountryLookupTest, MissingListFindsNothing) {
  CountryList empty;
  CountryLookupState state;
  CountryCandidates candidates;
  ScriptedChooser chooser;
  // An empty list takes the no-match path: the chooser is offered a new country once, and its
  // refusal leaves found false.
  LookupByPrefix(empty, "QX1ABC", state, candidates, chooser);
  EXPECT_EQ(chooser.addKeys.size(), 1u);
  EXPECT_FALSE(state.found);
}

TEST(CountryLookupTest, ByNameTakesTheFirstCountryOfThatNameAndZones) {
  Lookup l;
  CountryEntry twin = Row("XX00", "XXZZ", "Hiland", "31", "61");
  // Name and zones equal the first Hiland's, so the latitude is what shows which of the two was
  // taken.
  twin.latitude = "9.9";
  l.list.AddCountry(twin);
  l.list.AddCountry(Row("XY00", "XYZZ", "Hiland", "32", "61"));
  LookupByName(l.list, "QX1ABCDEFGHIJKL", "Hiland", "32", "61", l.state, l.candidates, l.chooser);
  EXPECT_TRUE(l.state.found);
  EXPECT_EQ(l.state.current.cqZone, "32");
  EXPECT_EQ(l.candidates.count, 1u);
  EXPECT_EQ(l.state.lastKey, "QX1ABCDEFGHIJ");  // 13 characters
  EXPECT_TRUE(l.chooser.chooseCalls.empty());
  // The first of equal countries wins (list order).
  LookupByName(l.list, "ZZ9Z", "Hiland", "31", "61", l.state, l.candidates, l.chooser);
  EXPECT_EQ(l.state.current.latitude, "51.5");
  EXPECT_EQ(l.state.current.name, "Hiland");
}

TEST(CountryLookupTest, ByNameFallsBackToThePrefix) {
  Lookup l;
  // One-digit zone texts never match a two-digit list.
  LookupByName(l.list, "Q1ABC", "Qland", "14", "2", l.state, l.candidates, l.chooser);
  EXPECT_EQ(l.state.current.name, "Qland");
  // lastKey holds the call even after the fallback, not the four-character key Q1AB that
  // LookupByPrefix alone would store.
  EXPECT_EQ(l.state.lastKey, "Q1ABC");
  // The fallback takes the key of the call, so Q/QX1AB is looked up as Q3QX.
  LookupByName(l.list, "Q/QX1AB", "Nowhere", "01", "01", l.state, l.candidates, l.chooser);
  EXPECT_EQ(l.state.current.name, "Qland");
  EXPECT_EQ(l.state.lastKey, "Q/QX1AB");
}

TEST(CountryLookupTest, PrefillSuggestsThePrefixUpToItsDigit) {
  struct Case {
    const char* key;
    const char* prefix;
  } cases[] = {{"QX1A", "QX1"}, {"Q1AB", "Q1"}, {"1A2B", "1A2"},
               {"QX", ""},      {"QXAB", ""},   {"", ""}};
  for (const auto& c : cases) {
    // The suggestion ends at a digit that follows a letter: 1A2B gives 1A2, not 1. Without such a
    // digit both ends stay empty.
    CountryEntry e = PrefillNewCountry(c.key);
    EXPECT_EQ(e.prefixFrom, c.prefix) << c.key;
    EXPECT_EQ(e.prefixTo, c.prefix) << c.key;
    EXPECT_EQ(e.name, "UnKnown Country");
    EXPECT_EQ(e.continent + e.ituZone + e.cqZone + e.latitude + e.longitude, "**00000.00.0");
  }
}

TEST(CountryLookupTest, PaddingMakesShortPrefixesCoverTheirCalls) {
  struct Case {
    const char *from, *to, *paddedFrom, *paddedTo;
  } cases[] = {{"Q", "Q", "Q00", "QZZ"},
               {"QX", "QX", "QX00", "QXZZ"},
               {"QA1", "QZ9", "QA10", "QZ9Z"},
               {"QX1A", "QX1Z", "QX1A", "QX1Z"},
               {"", "", "00", "ZZ"}};
  for (const auto& c : cases) {
    std::string from = c.from, to = c.to;
    // Fills both strings in place with at most two characters and to no more than four, 0 for the
    // lower end and Z for the upper. Unpadded, Q to Q would miss the key Q1AB, which sorts after
    // Q; Q00 to QZZ holds it.
    PadRange(from, to);
    EXPECT_EQ(from, c.paddedFrom) << c.from;
    EXPECT_EQ(to, c.paddedTo) << c.to;
  }
}

}  // namespace
}  // namespace kelvo
