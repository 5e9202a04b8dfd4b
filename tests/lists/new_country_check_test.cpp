/*
 * Checks the validation of a new country's fields. CheckNewCountryFields puts the two prefixes in
 * order and pads them inside the entry it is given, and returns one mark for each of eight fields.
 * Passed sums the marks up and Message lists them for the operator. Marks turns them into an
 * eight-letter string, so that a table row can state the changed prefixes and the full result
 * together.
 */
#include "lists/new_country_check.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// A country that passes, changed one field per case.
CountryEntry Valid(std::string from = "QX", std::string to = "QX") {
  // The ITU zone 27 stands before the CQ zone 14 here, while Marks reads CQ first.
  return {from, to, "Testland", "", "EU", "27", "14", "51.5", "0.1"};
}

// The marks in the order Pref 1, Pref 2, Country, Continent, Zone QC, Zone
// ITU, Latitude, Longitude: "o" for "OK   ", "E" for "Error".
std::string Marks(const NewCountryCheck& c) {
  std::string m;
  for (const std::string* f : {&c.pref1, &c.pref2, &c.country, &c.continent, &c.cqZone, &c.ituZone,
                               &c.latitude, &c.longitude}) {
    // OK is padded with blanks to the five letters of Error, and the comparison includes them;
    // other text becomes ? and so fails against each expected string.
    if (*f == "OK   ")
      m += 'o';
    else if (*f == "Error")
      m += 'E';
    else
      m += '?';
  }
  return m;
}

TEST(NewCountryCheckTest, PrefixesAreOrderedPaddedAndEveryFieldMarked) {
  // Starts from a passing country and changes one field, so an E in that row comes from that
  // change alone.
  auto with = [](auto change) {
    CountryEntry e = Valid();
    change(e);
    return e;
  };
  // Exchanging has to come before padding: QZ9 and QA1 become QA1 and QZ9, then QA10 and QZ9Z; the
  // other way round would give QA1Z and QZ90. Positions are judged as text: 0.0 is refused and 0
  // accepted.
  struct Case {
    const char* what;
    CountryEntry entry;
    std::string from, to, marks;
  } cases[] = {
      {"two letters", Valid("QX", "QX"), "QX00", "QXZZ", "oooooooo"},
      {"one letter", Valid("Q", "Q"), "Q00", "QZZ", "oooooooo"},
      {"exchanged, then padded", Valid("QZ9", "QA1"), "QA10", "QZ9Z", "oooooooo"},
      {"four characters stay", Valid("QH60", "QH6Z"), "QH60", "QH6Z", "oooooooo"},
      {"both empty", Valid("", ""), "00", "ZZ", "EEoooooo"},
      {"from 0000 spoils both", Valid("0000", "0000"), "0000", "0000", "EEoooooo"},
      {"the prefill's name", with([](CountryEntry& e) { e.name = "UnKnown Country"; }), "QX00",
       "QXZZ", "ooEooooo"},
      {"name of two", with([](CountryEntry& e) { e.name = "AB"; }), "QX00", "QXZZ", "ooEooooo"},
      {"name after a blank", with([](CountryEntry& e) { e.name = " Abc"; }), "QX00", "QXZZ",
       "ooEooooo"},
      {"continent **", with([](CountryEntry& e) { e.continent = "**"; }), "QX00", "QXZZ",
       "oooEoooo"},
      {"continent in lower case", with([](CountryEntry& e) { e.continent = "na"; }), "QX00", "QXZZ",
       "oooEoooo"},
      {"continent NA", with([](CountryEntry& e) { e.continent = "NA"; }), "QX00", "QXZZ",
       "oooooooo"},
      {"CQ 41", with([](CountryEntry& e) { e.cqZone = "41"; }), "QX00", "QXZZ", "ooooEooo"},
      {"CQ 40", with([](CountryEntry& e) { e.cqZone = "40"; }), "QX00", "QXZZ", "oooooooo"},
      {"CQ 00", with([](CountryEntry& e) { e.cqZone = "00"; }), "QX00", "QXZZ", "ooooEooo"},
      {"ITU 0", with([](CountryEntry& e) { e.ituZone = "0"; }), "QX00", "QXZZ", "oooooEoo"},
      {"ITU 90", with([](CountryEntry& e) { e.ituZone = "90"; }), "QX00", "QXZZ", "oooooooo"},
      {"ITU 91", with([](CountryEntry& e) { e.ituZone = "91"; }), "QX00", "QXZZ", "oooooEoo"},
      {"latitude 0.0", with([](CountryEntry& e) { e.latitude = "0.0"; }), "QX00", "QXZZ",
       "ooooooEo"},
      {"latitude after a blank", with([](CountryEntry& e) { e.latitude = " 5"; }), "QX00", "QXZZ",
       "ooooooEo"},
      {"latitude 0 is a position", with([](CountryEntry& e) { e.latitude = "0"; }), "QX00", "QXZZ",
       "oooooooo"},
      {"longitude empty", with([](CountryEntry& e) { e.longitude = ""; }), "QX00", "QXZZ",
       "oooooooE"},
  };
  // Not const, because the check rewrites the prefixes in c.entry, which are compared afterwards.
  for (Case& c : cases) {
    NewCountryCheck check = CheckNewCountryFields(c.entry);
    EXPECT_EQ(c.entry.prefixFrom, c.from) << c.what;
    EXPECT_EQ(c.entry.prefixTo, c.to) << c.what;
    EXPECT_EQ(Marks(check), c.marks) << c.what;
    EXPECT_EQ(check.Passed(), c.marks == "oooooooo") << c.what;
  }
}

TEST(NewCountryCheckTest, MessageListsEveryFieldsMark) {
  CountryEntry e{"", "", "UnKnown Country", "", "**", "00", "00", "0.0", "0.0"};
  EXPECT_EQ(
      CheckNewCountryFields(e).Message(),
      "Can Not Update DX Country List! ~~The Following are in Error!~~  Pref 1: Error      "
      "Pref 2: Error~~ Country: Error   Continent: Error~~ Zone QC: Error    Zone ITU: Error~~"
      "Latitude: Error   Longitude: Error~~");
  CountryEntry ok = Valid();
  // 95 lies above the ITU limit of 90, so this is the one field marked Error; the blanks after OK
  // keep the following columns in place.
  ok.ituZone = "95";
  EXPECT_EQ(
      CheckNewCountryFields(ok).Message(),
      "Can Not Update DX Country List! ~~The Following are in Error!~~  Pref 1: OK         "
      "Pref 2: OK   ~~ Country: OK      Continent: OK   ~~ Zone QC: OK       Zone ITU: Error~~"
      "Latitude: OK      Longitude: OK   ~~");
}

}  // namespace
}  // namespace kelvo
