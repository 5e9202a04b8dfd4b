// The real program in tmux: two contacts typed through the record edit
// dialog, the second finding the first in the duplicate pane after the
// logbook was opened again; then the files byte by byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lists/country_list.h"
#include "tests/support/kelvo_tmux.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A string field: length byte, the text, blanks (or zeros) to the width.
void Str(Bytes& out, const std::string& s, std::size_t width, std::uint8_t pad = ' ') {
  // The length byte counts the text without its padding, so a field takes width + 1 bytes: "CW" in
  // width 4 is 2, C, W and two blanks. The text must not be longer than the width, or the unsigned
  // subtraction below wraps.
  out.push_back(static_cast<std::uint8_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
  out.insert(out.end(), width - s.size(), pad);
}
void U8(Bytes& out, int v) { out.push_back(static_cast<std::uint8_t>(v)); }
void I16(Bytes& out, int v) {
  // Low byte first: 599 is 0x0257 and gives 57 02.
  U8(out, v & 0xFF);
  U8(out, (v >> 8) & 0xFF);
}
void I32(Bytes& out, std::int32_t v) {
  // The shift works on the unsigned value, so -1 gives four FF bytes.
  for (int i = 0; i < 4; ++i)
    U8(out, static_cast<int>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
}

struct Typed {
  std::string call, mode, freq, name;
  int hour, minute, month, day, year, rst;
  std::int32_t memoRef;
};

// The 125 bytes of a stored contact, field by field in file order.
Bytes ContactBytes(const Typed& t) {
  // The nine strings take 99 bytes of text and 9 length bytes; the single bytes, the two reports
  // and the memo reference add 17, which makes 125.
  Bytes b;
  Str(b, t.call, 13);
  Str(b, t.mode, 4);
  Str(b, t.freq, 7);
  Str(b, t.name, 10);
  U8(b, t.hour);
  U8(b, t.minute);
  U8(b, t.month);
  U8(b, t.day);
  U8(b, t.year);
  Str(b, "", 15);  // QTH
  I16(b, t.rst);
  I16(b, t.rst);
  U8(b, 0);        // QSL flags
  Str(b, "", 3);   // state
  Str(b, "", 15);  // county
  Str(b, "", 11);  // awards
  Str(b, "Wland", 21);
  U8(b, 5);
  U8(b, 8);
  I32(b, t.memoRef);
  U8(b, 0);
  return b;
}

// One counter table with the worked counts given as (mode, band).
Bytes CountTableBytes(const std::vector<std::pair<int, int>>& worked) {
  // A mode takes 52 bytes, 13 bands of 4 bytes, and six modes make 312. Modes and bands count from
  // 1: (1, 5) sets byte 16 and (2, 3) sets byte 60.
  Bytes b(312, 0);
  for (auto [m, bd] : worked) b[static_cast<std::size_t>((m - 1) * 52 + (bd - 1) * 4)] = 1;
  return b;
}

class EntryEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    CountryList list;
    // The ITU zone comes before the CQ zone in a list row: 08 is ITU, 05 is CQ.
    list.AddRow({"W00", "WZZ", "Wland", "", "NA", "08", "05", "40.0", "-75.0"});
    ASSERT_TRUE(SaveCountryList(list, home_));
  }
  // Must stay declared before home_, which is initialized from it.
  test::TempDir temp_;
  const std::string home_ = temp_.Path();
};

TEST_F(EntryEndToEndTest, TwoContactsWithTheDuplicateFound) {
  const std::string log = home_ + "LOG1.KLV";
  test::KelvoInTmux k(home_);
  test::TmuxSession& t = k.Tmux();
  ASSERT_TRUE(test::OpenFirstLogBook(k, log));

  auto leaveDialog = [&k] { return k.PressEscape("QSO#"); };
  auto typeContact = [&t](const std::string& call, const std::string& mode, const std::string& freq,
                          const std::string& name) {
    t.SendText(call);
    t.SendKeys({"Tab"});
    t.SendText(mode);
    t.SendKeys({"Tab"});
    t.SendText(freq);
    t.SendKeys({"Tab"});
    t.SendText(name);
    // Time and date are typed because a new contact otherwise takes them from the clock, and the
    // bytes compared below must be the same on every run.
    t.SendKeys({"M-t"});
    t.SendText("1015");
    t.SendKeys({"M-d"});
    t.SendText("070494");
  };

  t.SendKeys({"F2"});
  ASSERT_TRUE(t.WaitForText("QSO# 1 of 1")) << t.CaptureText();
  ASSERT_TRUE(t.WaitForText(log)) << "the title is the logbook's path";
  typeContact("W1AW", "SSB", "14.200", "Bob");
  t.SendKeys({"M-k"});
  t.SendText("First remark");
  t.SendKeys({"M-a"});
  // The program runs in its own process, so the new counter is awaited as the sign that the save
  // is done before Escape is sent.
  ASSERT_TRUE(t.WaitForText("QSO# 2 of 2")) << t.CaptureText();
  ASSERT_TRUE(leaveDialog()) << t.CaptureText();

  // Opening the logbook again indexes the first contact.
  t.SendKeys({"F5"});
  ASSERT_TRUE(t.WaitForText("Select Log File")) << t.CaptureText();
  t.SendText(log);
  t.SendKeys({"Enter"});
  t.SendKeys({"F2"});
  ASSERT_TRUE(t.WaitForText("QSO# 2 of 2")) << t.CaptureText();
  // Typed step by step instead of with typeContact, because the pane is checked between the call
  // and the mode.
  t.SendText("W1AW");
  t.SendKeys({"Tab"});
  ASSERT_TRUE(t.WaitForText("DUPE QSO No:   1")) << t.CaptureText();
  EXPECT_TRUE(t.WaitForText("Date: 07/04/94"));
  t.SendText("CW");
  t.SendKeys({"Tab"});
  t.SendText("7.010");
  t.SendKeys({"Tab"});
  t.SendText("Al");
  t.SendKeys({"M-t"});
  t.SendText("1015");
  t.SendKeys({"M-d"});
  t.SendText("070494");
  t.SendKeys({"M-a"});
  ASSERT_TRUE(t.WaitForText("QSO# 3 of 3")) << t.CaptureText();
  ASSERT_TRUE(leaveDialog()) << t.CaptureText();
  ASSERT_TRUE(k.Exit());

  Bytes klv = FileBytes(log);
  // A logbook without contacts has 750 bytes; the two contacts follow at 750 and 875, which makes
  // 1000.
  ASSERT_EQ(klv.size(), 750u + 2 * 125u);
  Bytes first(klv.begin() + 750, klv.begin() + 875);
  Bytes second(klv.begin() + 875, klv.end());
  // The reports were not typed: 59 and 599 are the defaults for SSB and CW. Memo reference 0 is
  // the first remark, -1 stands for none.
  EXPECT_EQ(first, ContactBytes({"W1AW", "SSB", "14.200", "Bob", 10, 15, 7, 4, 94, 59, 0}));
  EXPECT_EQ(second, ContactBytes({"W1AW", "CW", "7.010", "Al", 10, 15, 7, 4, 94, 599, -1}));

  Bytes memo;
  Str(memo, "First remark", 80, 0);
  EXPECT_EQ(FileBytes(home_ + "LOG1.MEM"), memo);

  Bytes csu;
  Str(csu, "Wland", 21, 0);
  Str(csu, "NA", 2, 0);
  // SSB on 20 m is (1, 5) and CW on 40 m is (2, 3). Both contacts are in the same country and
  // zones, so this one table serves both statistics files.
  Bytes table = CountTableBytes({{1, 5}, {2, 3}});
  csu.insert(csu.end(), table.begin(), table.end());
  csu.insert(csu.end(), 4, 0);
  EXPECT_EQ(FileBytes(home_ + "LOG1.CSU"), csu);

  // 130 tables of 312 bytes: the 40 CQ zones fill the first 12480, then come the ITU zones. Zone n
  // is at index n - 1, so CQ zone 5 starts at 1248 and ITU zone 8 at 14664.
  Bytes zsu(40560, 0);
  std::copy(table.begin(), table.end(), zsu.begin() + 4 * 312);          // CQ zone 5
  std::copy(table.begin(), table.end(), zsu.begin() + 12480 + 7 * 312);  // ITU zone 8
  EXPECT_EQ(FileBytes(home_ + "LOG1.ZSU"), zsu);
}

}  // namespace
}  // namespace kelvo
