/*
 * Checks that a plain struct, a packed byte record and the controls of a dialog agree on one
 * layout. A single layout function drives both writing and reading, and the sample dialog inserts
 * its data controls in the same order, so bytes made from the struct load into the dialog and come
 * back unchanged. The rest covers records of the wrong size and the helper that loads a record,
 * runs a dialog and hands the data back.
 */
#include "tui/data_record.h"

#include <gtest/gtest.h>

#include "tui/application.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/static_text.h"
#include "tui/testing/test_session.h"

namespace kelvo::tui {
namespace {

struct Sample {
  std::string name;
  std::uint16_t unit = 0;   // radio buttons
  std::uint16_t marks = 0;  // check boxes
};

// The order here must match the order in which SampleDialog inserts its data controls. The record
// takes 9 bytes: a length byte and 4 characters, then two words of 2 bytes. The generic parameters
// let it take a const Sample for writing and a mutable one for reading.
constexpr auto kSampleLayout = [](auto& rec, auto& s) {
  rec.Str(s.name, 4).Word(s.unit).Word(s.marks);
};

// Data controls between views that carry no data: a line of four
// characters, three radio buttons, two check boxes.
struct SampleDialog {
  Dialog dialog{Rect(10, 5, 50, 15), "Sample"};
  InputLine* line;
  RadioButtons* unit;
  CheckBoxes* marks;

  SampleDialog() {
    dialog.Insert(std::make_unique<StaticText>(Rect(1, 1, 8, 2), "Name:"));
    line = dialog.Insert(std::make_unique<InputLine>(Rect(8, 1, 15, 2), 4));
    unit = dialog.Insert(
        std::make_unique<RadioButtons>(Rect(1, 3, 15, 6), std::vector<std::string>{"A", "B", "C"}));
    marks = dialog.Insert(
        std::make_unique<CheckBoxes>(Rect(20, 3, 30, 5), std::vector<std::string>{"D", "E"}));
    dialog.Insert(std::make_unique<Button>(Rect(1, 7, 11, 9), "O~K~", cmOK, bfDefault));
  }
};

TEST(DataRecordTest, OneLayoutWritesTheControlsBytesAndReadsThemBack) {
  const Sample in{"abcdef", 2, 3};
  const DataRecord bytes = WriteRecord(in, kSampleLayout);
  EXPECT_EQ(bytes, (DataRecord{4, 'a', 'b', 'c', 'd', 2, 0, 3, 0})) << "the name is cut to 4";

  SampleDialog d;
  ASSERT_EQ(d.dialog.DataSize(), bytes.size());
  d.dialog.SetData(bytes);
  EXPECT_EQ(d.line->Data(), "abcd");
  EXPECT_EQ(d.unit->Value(), 2);
  EXPECT_EQ(d.marks->Value(), 3);
  // The 0xEE filling would show any byte that GetData left unwritten.
  DataRecord out(bytes.size(), 0xEE);
  d.dialog.GetData(out);
  EXPECT_EQ(out, bytes);

  Sample back;
  ReadRecord(out, back, kSampleLayout);
  EXPECT_EQ(back.name, "abcd");
  EXPECT_EQ(back.unit, 2);
  EXPECT_EQ(back.marks, 3);
}

TEST(DataRecordTest, ARecordOfAnotherSizeThanTheControlsIsAnError) {
  for (std::size_t size : {std::size_t{0}, std::size_t{8}, std::size_t{10}, std::size_t{40}}) {
    SampleDialog d;
    d.line->SetText("keep");
    // In a non-empty record the first byte is the length, so a partial load would replace "keep"
    // with a one-character text.
    DataRecord record(size, 1);
    EXPECT_THROW(d.dialog.SetData(record), RecordSizeError) << size;
    EXPECT_THROW(d.dialog.GetData(record), RecordSizeError) << size;
    EXPECT_EQ(d.line->Data(), "keep") << "nothing was half loaded, size " << size;
    Sample s;
    EXPECT_THROW(ReadRecord(record, s, kSampleLayout), RecordSizeError) << size;
  }
}

TEST(DataRecordTest, ExecWithRecordRefusesAWrongRecordBeforeTheDialogIsShown) {
  test::TestSession s;
  bool refused = false;
  s.Start([&] {
    Application app(s.Screen(), s.Input(), s.Clock());
    SampleDialog d;
    DataRecord shorter(8, 0);
    try {
      ExecWithRecord(app, d.dialog, shorter);
    } catch (const RecordSizeError&) {
      refused = true;
    }
    app.Refresh();
  });
  s.Finish();
  EXPECT_TRUE(refused);
  EXPECT_FALSE(s.Shows("Sample"));
}

TEST(DataRecordTest, ExecWithRecordHandsBackWhatWasTypedHoweverTheDialogClosed) {
  test::TestSession s;
  Sample value{"ab", 1, 0};
  Command result = cmValid;
  s.Start([&] {
    Application app(s.Screen(), s.Input(), s.Clock());
    SampleDialog d;
    result = ExecWithRecord(app, d.dialog, value, kSampleLayout);
  });
  ASSERT_TRUE(s.Shows("Sample"));
  // End drops the selection of the whole text; without it the typed letters would replace "ab"
  // instead of making "abcd".
  s.Press(KeyCode::End);
  s.Type("cd");
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(result, cmCancel);
  EXPECT_EQ(value.name, "abcd");
  EXPECT_EQ(value.unit, 1);
}

}  // namespace
}  // namespace kelvo::tui
