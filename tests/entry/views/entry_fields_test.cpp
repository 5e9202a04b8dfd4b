// The checked fields on their own in a dialog: the notice of a wrong entry,
// the broadcasts of a right one, and the key going on to its usual work.
#include "entry/views/entry_fields.h"

#include <gtest/gtest.h>

#include <vector>

#include "registry/commands.h"
#include "tui/application.h"
#include "tui/dialog.h"
#include "tui/testing/test_session.h"

namespace kelvo {
namespace {

// Remembers the broadcasts that reach the dialog.
class RecordingDialog : public tui::Dialog {
 public:
  using tui::Dialog::Dialog;
  void HandleEvent(tui::Event& e) override {
    if (e.what == tui::EventKind::Broadcast && e.message.command >= cmLookupQslManager &&
        e.message.command <= cmDefaultReports)
      seen.push_back(e.message.command);
    tui::Dialog::HandleEvent(e);
  }
  std::vector<std::uint16_t> seen;
};

class EntryFieldsTest : public ::testing::Test {
 protected:
  EntryFieldsTest() {
    SetDefaultBands(bands_);
    ModeTable modes;
    SetDefaultModes(modes);
    BuildBandNameList(bands_, lists_);
    BuildModeNameList(modes, lists_);
  }
  // A dialog with a call field, a date field and a plain field after them.
  void Open() {
    s_.Start([this] {
      tui::Application app(s_.Screen(), s_.Input(), s_.Clock());
      RecordingDialog d(tui::Rect(0, 0, 60, 12), "Fields");
      FieldCheckEnv env{checks_, bands_, lists_};
      d.Insert(std::make_unique<CallField>(tui::Rect(2, 2, 17, 3), env));
      d.Insert(std::make_unique<DateField>(tui::Rect(2, 4, 12, 5), env));
      d.Insert(std::make_unique<ui::MaskedInputLine>(tui::Rect(2, 6, 12, 7), "UUUU"));
      result_ = app.ExecDialog(d);
      seen_ = d.seen;
    });
  }
  bool NoticeShown(const std::string& text) { return s_.Shows(text); }

  test::TestSession s_;
  BandTable bands_;
  NameLists lists_;
  CheckState checks_;
  tui::Command result_ = 0;
  std::vector<std::uint16_t> seen_;
};

TEST_F(EntryFieldsTest, AWrongCallIsReportedAndTheFocusStillMovesOn) {
  Open();
  s_.Type("QQ");
  s_.Press(KeyCode::Tab);
  EXPECT_TRUE(NoticeShown("Call Sign Error - Please ReEnter")) << s_.Row(8);
  s_.Press(KeyCode::Enter);
  EXPECT_FALSE(checks_.CallValid);
  // The Tab went on: typing lands in the date field.
  s_.Type("0704");
  EXPECT_NE(s_.Row(1 + 4).find("07/04/"), std::string::npos) << s_.Row(5);
  s_.Press(KeyCode::Esc);
  s_.Finish();
  EXPECT_TRUE(seen_.empty());
}

TEST_F(EntryFieldsTest, ARightCallAsksForTheLookupsInOrder) {
  Open();
  s_.Type("W1AW\r");  // Enter checks the call field too
  s_.Press(KeyCode::Esc);
  s_.Finish();
  EXPECT_TRUE(checks_.CallValid);
  EXPECT_EQ(seen_, (std::vector<std::uint16_t>{cmLookupQslManager, cmCheckDupes, cmLookupCountry,
                                               cmShowBandStatus, cmShowZoneGrid}));
}

TEST_F(EntryFieldsTest, EscFromAWrongDateShowsTheNoticeThenClosesTheDialog) {
  Open();
  s_.Type("W1AW\t");
  s_.Type("1340");
  s_.Press(KeyCode::Esc);
  EXPECT_TRUE(NoticeShown("Date Error - Please ReEnter")) << s_.Row(8);
  s_.Press(KeyCode::Enter);
  s_.Finish();
  EXPECT_EQ(result_, tui::cmCancel);
  EXPECT_FALSE(checks_.DateValid);
}

}  // namespace
}  // namespace kelvo
