/*
 * Prints QSL cards and labels from a small log into a file and compares the lines, control
 * sequences included, with the layout expected. Each test fills the log and setup of a CardRun,
 * hands Run a print command, and then reads the result back by page, by line or as the list of
 * calls printed. The cases cover the layout of both kinds, which contacts each command selects,
 * how cards and labels share a page, and pages too short to hold one. Setup changes have to come
 * before Run, which builds the job and the CardPrint from it.
 */
#include "print/card_print.h"

#include <gtest/gtest.h>

#include "tests/print/print_fixture.h"

namespace kelvo::print {
namespace {

const std::string kCut = "-   -   -   -   -   -   -   -   -   -   -   -   -   -   -";
const std::string kBar = "|" + std::string(55, ' ') + "|";

std::string Sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Fills in the sender's details that a card shows. The own call, page length and label size are
// left for the tests that depend on them.
struct CardRun : PrintFixture {
  explicit CardRun(CardKind kind = CardKind::Card) : kind(kind) {
    PersonalInfo& p = setup.personal;
    p.FirstName = "John";
    p.LastName = "Smith";
    p.Street = "12 Main St";
    p.City = "Springfield";
    p.StateProv = "IL";
    p.ZipCode = "62701";
    p.OwnCountry = "U.S.A.";
    p.OwnCounty = "Sangamon";
    setup.printer.MessageLine = "Best 73";
  }
  CardPrint Print() { return CardPrint{{log, {}}, setup, kind}; }
  template <typename Command>
  void Run(Command command) {
    // The job is local, so it has ended by the time Run returns and a test reads the output.
    PrintJob job = Job();
    command(job, Print());
  }
  // The call of every card ("CFM QSO With:") or label printed, in order.
  std::vector<std::string> PrintedCalls() const {
    std::vector<std::string> calls;
    // The literal is split because E is a hex digit: written together, \x1bE would be read as a
    // single escape. The pieces keep ESC and E apart.
    const std::string cardMark =
        "CFM QSO With: \x1b"
        "E";
    const std::string labelMark =
        "   \x1b"
        "E\x1b\x0e";
    // The card mark may stand anywhere in a line, but the label mark counts only at its start, as
    // rfind with position 0 looks nowhere else. Lines with neither are skipped.
    for (const std::string& line : PrintedLines()) {
      std::size_t at = line.find(cardMark);
      if (at != std::string::npos)
        at += cardMark.size();
      else if (line.rfind(labelMark, 0) == 0)
        at = labelMark.size();
      else
        continue;
      // The call ends at the first blank or ESC: blanks pad it on a card, while on a label ESC W
      // follows at once.
      calls.push_back(line.substr(at, line.find_first_of(" \x1b", at) - at));
    }
    return calls;
  }
  CardKind kind;
};

TEST(CardPrintTest, TheCardIsTwentyThreeLinesAsLaidOut) {
  CardRun r;
  r.setup.ownCall.OwnCall = "W1XYZ";
  r.setup.printer.PrintWidth = 1;
  r.Store(Contact("K9ABC"));
  r.Run([](PrintJob& job, const CardPrint& p) { PrintCardRange(job, p, 1, 1); });
  // The sequence after the own call contains NUL bytes, so its length, 11, is given. A plain
  // literal would end at the first NUL.
  const std::vector<std::string> expected = {
      kCut,
      kBar,
      kBar,
      "\x1bk\x01" + Sp(18) + "Sangamon County - U.S.A." + Sp(3),
      kBar,
      "",
      kBar,
      std::string("\x1b"
                  "E\x1bw\x01\x1b\x0e",
                  7) +
          Sp(13) + "W1XYZ" + Sp(7) +
          std::string("\x1b"
                      "F\x1bW\x00\x1bw\x00\x1bk\x00",
                      11),
      kBar,
      "",
      "|     CFM QSO With: \x1b"
      "EK9ABC" +
          Sp(8) +
          "\x1b"
          "F" +
          Sp(23) + "|",
      "",
      "|     Date             UTC    MHz        2x      RST    |",
      Sp(6) + "March 05,94" + Sp(6) + "12:34" + Sp(2) + "14.200" + Sp(5) + "SSB" + Sp(5) + "59" +
          Sp(18),
      kBar,
      "      Pse QSL 73  Best 73",
      "",
      "|     John Smith" + Sp(40) + "|" + Sp(9),
      "      12 Main St",
      "|     Springfield IL" + Sp(36) + "|" + Sp(15),
      "      62701     " + Sp(30) +
          "\x1b\x0f"
          "A Kelvo QSL\x12",
      kBar,
      kCut,
  };
  const std::vector<std::string> page = r.Page(0);
  ASSERT_EQ(page.size(), 66u);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(page[i], expected[i]) << "card line s+" << i;
  // The card's 23 lines leave 43 on the page, and these must be empty.
  for (std::size_t i = expected.size(); i < page.size(); ++i) EXPECT_EQ(page[i], "");
}

// The text goes into a line of ESC k 1 and 21 blanks, 24 characters, at position 34 less half its
// length, or at the end if that lies beyond it. "Sangamon County - U.S.A." has 24 characters, so
// on the full card it goes in at 34 - 12 = 22 and three blanks follow it. "Kent County - " has 14
// and would start at 27, so it is appended. ABC and USA, with three letters each, are left out.
TEST(CardPrintTest, ThePlaceLineNamesCountyAndCountryOnlyWhenLongerThanThree) {
  struct Case {
    const char* county;
    const char* country;
    std::string line;
  } cases[] = {
      {"", "Canada", "\x1bk\x01" + Sp(21) + "Canada"},  // at 34 - 3 = 31: past the end
      {"Kent", "", "\x1bk\x01" + Sp(21) + "Kent County - "},
      {"ABC", "USA", "\x1bk\x01" + Sp(21)},
  };
  for (const Case& c : cases) {
    CardRun r;
    r.setup.personal.OwnCounty = c.county;
    r.setup.personal.OwnCountry = c.country;
    r.Store(Contact("K9ABC"));
    r.Run([](PrintJob& job, const CardPrint& p) { PrintCardRange(job, p, 1, 1); });
    EXPECT_EQ(r.Page(0)[3], c.line) << c.county << "/" << c.country;
  }
}

// Two cards take 2 x 23 = 46 lines and a third would need 69, so it moves to a second page.
TEST(CardPrintTest, SixtySixLinesCarryTwoCardsAndTwentyBlankLines) {
  CardRun r;
  for (const char* call : {"K9A", "K9B", "K9C"}) r.Store(Contact(call));
  r.Run([](PrintJob& job, const CardPrint& p) { PrintCardsByQsl(job, p, false); });
  ASSERT_EQ(r.PageCount(), 2);
  const auto first = r.Page(0);
  EXPECT_EQ(first[23], kCut);  // the second card starts on line 24
  EXPECT_EQ(first[45], kCut);
  for (std::size_t i = 46; i < 66; ++i) EXPECT_EQ(first[i], "") << "line " << i + 1;
  EXPECT_EQ(r.PrintedCalls(), (std::vector<std::string>{"K9A", "K9B", "K9C"}));
}

TEST(CardPrintTest, SentCardsArePrintedOnlyWhenSelectedByNumber) {
  for (CardKind kind : {CardKind::Card, CardKind::Label}) {
    CardRun r(kind);
    EntryForm sent = Contact("K9SENT");
    sent.qslSent = "Y";
    sent.qslReceived = "Y";
    EntryForm confirmed = Contact("K9CFM");
    confirmed.qslReceived = "Y";
    // The order of storing gives the numbers the commands use: 1 is K9NEW, 2 is K9SENT and 3 is
    // K9CFM. The list {"2", "1"} therefore prints K9SENT first, in the order asked for and not
    // that of the log.
    r.Store(Contact("K9NEW"));
    r.Store(sent);
    r.Store(confirmed);
    struct Case {
      const char* name;
      std::function<void(PrintJob&, const CardPrint&)> command;
      std::vector<std::string> calls;
    } cases[] = {
        {"range",
         [](PrintJob& j, const CardPrint& p) { PrintCardRange(j, p, 1, 3); },
         {"K9NEW", "K9CFM"}},
        {"confirmed",
         [](PrintJob& j, const CardPrint& p) { PrintCardsByQsl(j, p, true); },
         {"K9CFM"}},
        {"not confirmed",
         [](PrintJob& j, const CardPrint& p) { PrintCardsByQsl(j, p, false); },
         {"K9NEW"}},
        {"selected",
         [](PrintJob& j, const CardPrint& p) {
           PrintCardsSelected(j, p, {"2", "1"});
         },
         {"K9SENT", "K9NEW"}},
    };
    for (const Case& c : cases) {
      // Jobs append to the output file, so it is removed first. Otherwise the calls of the
      // commands before would be counted again.
      std::remove(r.OutputPath().c_str());
      r.Run(c.command);
      EXPECT_EQ(r.PrintedCalls(), c.calls)
          << c.name << (kind == CardKind::Card ? " cards" : " labels");
    }
  }
}

TEST(CardPrintTest, TheThanksLineFollowsThePrintedContact) {
  for (CardKind kind : {CardKind::Card, CardKind::Label}) {
    CardRun r(kind);
    EntryForm confirmed = Contact("K9CFM");
    confirmed.qslReceived = "Y";
    r.Store(confirmed);
    r.Store(Contact("K9NEW"));
    // One job prints both contacts, so the wording has to be chosen anew for each: Tnx where a
    // card was received, Pse where not.
    r.Run([](PrintJob& j, const CardPrint& p) { PrintCardRange(j, p, 1, 2); });
    std::vector<std::string> thanks;
    for (const std::string& line : r.PrintedLines())
      if (line.find("QSL 73") != std::string::npos) thanks.push_back(line);
    const std::string indent = kind == CardKind::Card ? "      " : "";
    EXPECT_EQ(thanks, (std::vector<std::string>{indent + "Tnx QSL 73  Best 73",
                                                indent + "Pse QSL 73  Best 73"}));
  }
}

// The text takes five lines, and what LabelLines has beyond that is split around it, the odd line
// going below. Nine lines leave four, two above and two below; eight leave three, one above and
// two below. A label of three lines still prints all five, with none around them.
TEST(CardPrintTest, LabelsOfSixAndNineLines) {
  const std::vector<std::string> text = {
      "Cofirming QSO With:",
      std::string("   \x1b"
                  "E\x1b\x0eK9ABC\x1bW\x00\x1b"
                  "F",
                  17),
      "Date      UTC   MHz     2x   RST",
      "03/05/94  12:34 14.200  SSB  59 ",
      "Pse QSL 73  Best 73",
  };
  struct Case {
    std::uint8_t labelLines;
    int above, below;
  } cases[] = {{6, 0, 1}, {9, 2, 2}, {8, 1, 2}, {3, 0, 0}};
  for (const Case& c : cases) {
    CardRun r(CardKind::Label);
    r.setup.printer.LabelLines = c.labelLines;
    r.setup.printer.LinesPerPage = 20;
    r.Store(Contact("K9ABC"));
    r.Run([](PrintJob& j, const CardPrint& p) { PrintCardsSelected(j, p, {"1"}); });
    std::vector<std::string> expected(static_cast<std::size_t>(c.above));
    expected.insert(expected.end(), text.begin(), text.end());
    // Pads the expected text with empty lines to the full page of 20.
    expected.resize(20);
    EXPECT_EQ(r.Page(0), expected) << int(c.labelLines);
  }
}

TEST(CardPrintTest, ALabelPageIsSentWhenTheNextLabelWouldNotFit) {
  CardRun r(CardKind::Label);
  r.setup.printer.LabelLines = 9;
  r.setup.printer.LinesPerPage = 20;
  for (const char* call : {"K9A", "K9B", "K9C"}) r.Store(Contact(call));
  r.Run([](PrintJob& j, const CardPrint& p) { PrintCardRange(j, p, 1, 3); });
  ASSERT_EQ(r.PageCount(), 2);
  // The first label fills indexes 0 to 8, and the second has two blank lines before its text: 9 +
  // 2 = 11. A third would need 27 of the 20 lines, so it opens page two, with its text at index 2.
  EXPECT_EQ(r.Page(0)[11], "Cofirming QSO With:");  // the second label from line 10
  EXPECT_EQ(r.Page(0)[18], "");
  EXPECT_EQ(r.Page(1)[2], "Cofirming QSO With:");
}

TEST(CardPrintTest, APageShorterThanACardOrALabelIsRefused) {
  struct Case {
    CardKind kind;
    std::uint8_t linesPerPage;
    bool refused;
  } cases[] = {{CardKind::Card, 22, true},
               {CardKind::Card, 23, false},
               {CardKind::Label, 5, true},
               {CardKind::Label, 6, false}};
  for (const Case& c : cases) {
    CardRun r(c.kind);
    r.setup.printer.LinesPerPage = c.linesPerPage;
    r.Store(Contact("K9ABC"));
    r.Run([](PrintJob& j, const CardPrint& p) { PrintCardsSelected(j, p, {"1"}); });
    // A refused job must not even create the file, and it tells the user once. An accepted one
    // gives no notice.
    EXPECT_EQ(FileExists(r.OutputPath()), !c.refused) << int(c.linesPerPage);
    EXPECT_EQ(r.notifier.notices.size(), c.refused ? 1u : 0u) << int(c.linesPerPage);
  }
}

}  // namespace
}  // namespace kelvo::print
