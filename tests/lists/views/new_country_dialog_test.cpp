/*
 * Runs the new-country dialog in a simulated terminal: the test types keys and reads the screen
 * while a second thread runs a country lookup or the add command. A lookup that finds no range
 * asks its chooser, which opens the dialog; an accepted entry goes into the list, the list file
 * and the lookup's state. The Program struct holds what both sides share, and the tests examine
 * its list, state and file only after Finish.
 */
#include "lists/views/new_country_dialog.h"

#include <gtest/gtest.h>

#include "lists/views/dialog_country_chooser.h"
#include "tests/lists/views/country_views_fixture.h"
#include "tui/testing/test_session.h"

namespace kelvo::lists_views {
namespace {

using test::TestSession;

// The 64 x 18 dialog is centred on the 80 x 23 desktop: its corner stands
// at column 8 of screen row 3. An input line shows its text one column in.
constexpr int kLeft = 8, kTop = 3;
// x and y count from the dialog's corner. The field at 5, 6 is therefore read from screen row 3 +
// 6 = 9, starting at column 8 + 5 + 1 = 14.
std::string LineText(TestSession& s, int x, int y, std::size_t length) {
  return s.RowBytes(kTop + y).substr(static_cast<std::size_t>(kLeft + x + 1), length);
}

// The session is declared last and so is destroyed first, while the list, state and candidates
// that a running body refers to still exist.
struct Program {
  test::TempDir dir;
  CountryList list;
  CountryLookupState state;
  CountryCandidates candidates;
  TestSession s;

  std::string ListFile() const { return dir.Path() + "DXCC.LST"; }
  // Saving and loading again makes the list in memory equal to what the file holds. A failed
  // ASSERT leaves only this function: the test goes on with the list as it was.
  void WriteList(const std::vector<CountryEntry>& rows) {
    CountryList written;
    for (const CountryEntry& r : rows) written.AddRow(r);
    ASSERT_TRUE(SaveCountryList(written, dir.Path()));
    RecordingNotifier quiet;
    list = LoadCountryList(dir.Path(), quiet);
  }
  // Runs body with a context on the program thread.
  void Start(std::function<void(CountryDialogContext&)> body) {
    // body is captured by copy because the parameter is gone once Start returns. The captured this
    // means that a Program must not be moved or copied while its session runs.
    s.Start([this, body] {
      tui::Application app(s.Screen(), s.Input(), s.Clock());
      CountryDialogContext context{app, list, dir.Path()};
      body(context);
    });
  }
};

// QX1ABC sorts after QAZ, the end of the only range in the list, so the lookup has to ask the
// chooser.
TEST(NewCountryDialogTest, LookupThatFindsNothingAddsTheTypedCountryAndRewritesTheFile) {
  Program p;
  p.WriteList({CountryRow("Q00", "QAZ", "Qland")});
  p.Start([&p](CountryDialogContext& context) {
    DialogCountryChooser chooser(context);
    LookupByPrefix(p.list, "QX1ABC", p.state, p.candidates, chooser);
  });
  ASSERT_TRUE(p.s.Shows("New Country"));
  EXPECT_EQ(LineText(p.s, 5, 6, 4), "QX1 ") << "prefix 1 suggested from the key QX1A";
  EXPECT_EQ(LineText(p.s, 16, 6, 4), "QX1 ") << "prefix 2";
  EXPECT_EQ(LineText(p.s, 27, 6, 15), "UnKnown Country");
  // Two Tabs pass over both suggested prefixes, which stay as they are, and reach the name. Typing
  // there replaces the prefilled text instead of adding to it.
  p.s.Press(KeyCode::Tab);
  p.s.Press(KeyCode::Tab);
  p.s.Type("Testland");
  p.s.Press(KeyCode::Tab);
  p.s.Type("North");
  p.s.Press(KeyCode::Tab);
  p.s.Type("na");
  EXPECT_EQ(LineText(p.s, 6, 9, 2), "NA") << "the continent's mask upper-cases";
  // The ITU zone comes before the CQ zone, so 07 is the ITU zone and 05 the CQ zone; latitude and
  // longitude follow.
  for (const char* text : {"07", "05", "45.3", "90.7"}) {
    p.s.Press(KeyCode::Tab);
    p.s.Type(text);
  }
  p.s.Press(AltKey('a'));
  p.s.Finish();

  // Short prefixes are filled up to four characters so that they span a range: QX1 becomes QX10 as
  // the lower end and QX1Z as the upper.
  CountryEntry added{"QX10", "QX1Z", "Testland", "North", "NA", "07", "05", "45.3", "90.7"};
  std::vector<CountryEntry> expectedRows = {CountryRow("Q00", "QAZ", "Qland"), added};
  EXPECT_EQ(FileRows(p.ListFile()), expectedRows);
  ASSERT_EQ(p.list.Countries().size(), 2u);
  EXPECT_EQ(p.list.Row(1, 0), added);
  EXPECT_TRUE(p.state.found);
  EXPECT_EQ(p.state.current.name, "Testland") << "the lookup's result is the added country";
  EXPECT_EQ(p.state.current.cqZone, "05");
}

TEST(NewCountryDialogTest, RefusedEntryKeepsTheDialogOpenAndAddsNothing) {
  Program p;
  // A name that the prefill must overwrite, so the last check can tell a prefilled state from an
  // untouched one.
  p.state.current.name = "Before";
  p.Start([&p](CountryDialogContext& context) { AddCountryCommand(context, p.state); });
  EXPECT_EQ(LineText(p.s, 5, 6, 4), "    ") << "the menu's prefill has no prefixes";
  p.s.Press(AltKey('a'));
  ASSERT_TRUE(p.s.Shows("ERROR!"));
  EXPECT_TRUE(p.s.Shows("Can Not Update DX Country List!"));
  EXPECT_TRUE(p.s.Shows("Pref 1: Error      Pref 2: Error"));
  EXPECT_TRUE(p.s.Shows("Country: Error   Continent: Error"));
  EXPECT_TRUE(p.s.Shows("Zone QC: Error    Zone ITU: Error"));
  EXPECT_TRUE(p.s.Shows("Latitude: Error   Longitude: Error"));
  // Enter closes just the error box. The dialog below it needs its own Esc before the command
  // returns.
  p.s.Press(KeyCode::Enter);
  EXPECT_FALSE(p.s.Shows("ERROR!"));
  EXPECT_TRUE(p.s.Shows("New Country")) << "the dialog stays open for correction";
  p.s.Press(KeyCode::Esc);
  p.s.Finish();
  EXPECT_TRUE(p.list.Empty());
  EXPECT_FALSE(std::filesystem::exists(p.ListFile()));
  EXPECT_FALSE(p.state.found);
  EXPECT_EQ(p.state.current.name, "UnKnown Country") << "the prefill went into the current country";
}

TEST(NewCountryDialogTest, ListFileThatCannotBeWrittenIsReported) {
  Program p;
  test::TempDir parent;
  // This directory is never created, so saving the list into it fails. The context is built by
  // hand here because Program::Start would pass the existing directory.
  std::string missingDir = parent.Path() + "gone/";
  p.s.Start([&] {
    tui::Application app(p.s.Screen(), p.s.Input(), p.s.Clock());
    CountryDialogContext context{app, p.list, missingDir};
    AddCountryCommand(context, p.state);
  });
  p.s.Type("QX");
  p.s.Press(KeyCode::Tab);
  // These are the remaining fields from the second prefix on; the empty string leaves the one
  // after the name blank, and the entry is still accepted.
  for (const char* text : {"QX", "Testland", "", "EU", "27", "14", "51.5", "0.1"}) {
    p.s.Type(text);
    p.s.Press(KeyCode::Tab);
  }
  p.s.Press(AltKey('a'));
  EXPECT_TRUE(p.s.Shows("DXCC.LST Could Not Be Written"));
  p.s.Press(KeyCode::Enter);
  p.s.Finish();
  EXPECT_EQ(p.list.Countries().size(), 1u) << "the country stays for this run";
  EXPECT_TRUE(p.state.found);
  // The upper prefix QX is filled up with Z to four characters.
  EXPECT_EQ(p.state.current.prefixTo, "QXZZ");
}

// A count over the whole logbook asks about calls in no range with a third
// button: "S~k~ip All" answers this one as Esc would and every later one
// without a dialog; a chooser for the next count asks again.
TEST(NewCountryDialogTest, SkipAllInACountAnswersEveryFurtherUnknownPrefixUnasked) {
  Program p;
  p.WriteList({CountryRow("Q00", "QAZ", "Qland")});
  const auto listBefore = FileBytes(p.ListFile());
  std::vector<std::string> results;
  bool skipping = false;
  p.Start([&](CountryDialogContext& context) {
    DialogCountryChooser dialogs(context);
    CountingCountryChooser chooser(dialogs, context);
    for (const char* call : {"ZX1ABC", "ZY2ABC", "ZZ3ABC"}) {
      // Clears the previous call's result, so that each recorded name and found flag comes from
      // its own lookup.
      p.state.Reset();
      LookupByPrefix(p.list, call, p.state, p.candidates, chooser);
      results.push_back(p.state.current.name + (p.state.found ? " found" : ""));
    }
    // Read inside the body because the chooser no longer exists once the body returns.
    skipping = chooser.SkippingAll();
    CountingCountryChooser next(dialogs, context);
    p.state.Reset();
    LookupByPrefix(p.list, "ZW4ABC", p.state, p.candidates, next);
  });
  ASSERT_TRUE(p.s.Shows("New Country"));
  EXPECT_TRUE(p.s.Shows("Skip All"));
  EXPECT_EQ(LineText(p.s, 5, 6, 4), "ZX1 ");
  // This one key answers ZX1ABC, and the calls ZY2ABC and ZZ3ABC then pass without a dialog. The
  // next dialog to appear is therefore the one for ZW4ABC.
  p.s.Press(AltKey('k'));
  // The next count's first unknown prefix is asked about again.
  ASSERT_TRUE(p.s.Shows("New Country"));
  EXPECT_EQ(LineText(p.s, 5, 6, 4), "ZW4 ");
  p.s.Press(KeyCode::Esc);
  p.s.Finish();
  EXPECT_EQ(results, (std::vector<std::string>(3, "UnKnown Country")));
  EXPECT_TRUE(skipping);
  // Neither skipping nor Esc may rewrite the list file.
  EXPECT_EQ(FileBytes(p.ListFile()), listBefore);
}

// The list is empty, so every prefix is unknown. The chooser is used without the counting one
// around it, and the third button is then absent.
TEST(NewCountryDialogTest, OutsideACountTheDialogOffersNoSkipAll) {
  Program p;
  p.Start([&p](CountryDialogContext& context) {
    DialogCountryChooser chooser(context);
    LookupByPrefix(p.list, "ZX1ABC", p.state, p.candidates, chooser);
  });
  ASSERT_TRUE(p.s.Shows("New Country"));
  EXPECT_FALSE(p.s.Shows("Skip All"));
  p.s.Press(KeyCode::Esc);
}

}  // namespace
}  // namespace kelvo::lists_views
