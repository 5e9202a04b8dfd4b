/*
 * Tests the file dialog at two levels. The wildcard matcher, the directory listing and the reading
 * of typed names are called directly; the dialog itself runs inside a TestSession, where simulated
 * keys and clicks drive it and the screen rows are searched for text. A dialog test starts the
 * session, sends input, calls Finish and only then reads the result, because the function given to
 * Start fills it in. Files come from temporary directories, so expected paths are built from
 * t.Path().
 */
#include "tui/file_dialog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tui/testing/test_session.h"

namespace kelvo::tui {
namespace {

namespace fs = std::filesystem;

// A directory of files of a few bytes each.
class FileDir : public test::TempDir {
 public:
  void File(const std::string& name, std::size_t bytes = 3) const {
    Write(name, std::string(bytes, 'x'));
  }
};

TEST(WildcardTest, MatchesWithoutRegardToCase) {
  // A pattern has to cover the whole name: log.klvx fails for one letter too many, klv because it
  // has no dot.
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"*.KLV", "log1.klv", true},    {"*.KLV", "LOG.KLV", true},
               {"*.KLV", "log.klvx", false},   {"*.KLV", "klv", false},
               {"?og*.k?v", "Log1.KLV", true}, {"*", "anything", true},
               {"a*b*c", "aXbYc", true},       {"a*b*c", "aXbY", false}};
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FileDialogModelTest, ListsMatchingFilesThenDirectoriesThenTheParent) {
  FileDir t;
  t.File("log1.klv");
  t.File("B.KLV");
  t.File("notes.txt");
  fs::create_directory(t.Path() + "sub");
  auto list = ListDirectory(t.Path(), "*.KLV");
  ASSERT_TRUE(list);
  std::vector<std::string> names;
  for (const auto& e : *list) names.push_back(e.name);
  // The wildcard filters files only: sub/ and ../ stay in the list although neither matches *.KLV,
  // while notes.txt drops out. A trailing slash marks a directory.
  EXPECT_EQ(names, std::vector<std::string>({"B.KLV", "log1.klv", "sub/", "../"}));
  // A missing directory gives no list at all, which a caller can tell apart from a list without
  // matching files.
  EXPECT_FALSE(ListDirectory(t.Path() + "missing/", "*.KLV"));
}

TEST(FileDialogModelTest, TypedNamesOpenFilesOrChangeTheListing) {
  FileDir t;
  t.File("LOG1.klv");
  fs::create_directory(t.Path() + "Sub");
  // t.Path() ends in a slash, so in the "../" case the first parent_path() only strips that slash
  // and the second goes up one level: /tmp/x/ becomes /tmp/x, then /tmp.
  struct Case {
    std::string typed;
    bool open;
    // Compared with the request's path when open is true and with its dir otherwise; the wildcard
    // is checked only for a changed listing.
    std::string dirOrPath;
    std::string wildcard;
  } cases[] = {
      {"log1", true, t.Path() + "LOG1.klv", "*.KLV"},    // extension added, real case found
      {"fresh", true, t.Path() + "fresh.KLV", "*.KLV"},  // a new logbook
      {"fresh.dat", true, t.Path() + "fresh.dat", "*.KLV"},
      {"sub", false, t.Path() + "Sub/", "*.KLV"},
      {"../", false, fs::path(t.Path()).parent_path().parent_path().string() + "/", "*.KLV"},
      {"*.TXT", false, t.Path(), "*.TXT"},
      {"SUB/*.MEM", false, t.Path() + "Sub/", "*.MEM"},
      {t.Path() + "Sub/new", true, t.Path() + "Sub/new.KLV", "*.KLV"},
  };
  for (const Case& c : cases) {
    FileRequest r = InterpretTypedName(t.Path(), "*.KLV", c.typed);
    EXPECT_EQ(r.kind == FileRequest::Kind::Open, c.open) << c.typed;
    EXPECT_EQ(c.open ? r.path : r.dir, c.dirOrPath) << c.typed;
    if (!c.open) {
      EXPECT_EQ(r.wildcard, c.wildcard) << c.typed;
    }
  }
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The odd size gives the tests a number, 1250, to look for in the info pane.
    t.File("alpha.KLV", 1250);
    t.File("beta.klv");
    t.File("other.txt");
    fs::create_directory(t.Path() + "old");
    t.File("old/gamma.KLV");
  }
  // Runs the dialog in the session and stores its outcome in the fixture, so result is meaningful
  // only after s.Finish().
  void Open() {
    s.Start([this] {
      Application app(s.Screen(), s.Input(), s.Clock());
      result = RunFileDialog(app, "*.KLV", "Select Log File", "~N~ame", fdOpenButton | fdHelpButton,
                             100, 1003, t.Path());
    });
  }
  // Gives the first screen row that contains the text, or -1. Check for -1 before using it as a
  // row index.
  int RowOf(const std::string& text) {
    auto rows = s.Rows();
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
      if (rows[static_cast<std::size_t>(y)].find(text) != std::string::npos) return y;
    return -1;
  }
  // Declared before the session so that it is destroyed after it, and the directory outlasts the
  // session.
  FileDir t;
  test::TestSession s;
  FileDialogResult result;
};

TEST_F(FileDialogTest, ChoosingAListedFileReturnsItsFullPath) {
  Open();
  EXPECT_TRUE(s.Shows(" Select Log File "));
  EXPECT_TRUE(s.Shows("Name"));
  EXPECT_TRUE(s.Shows("Open"));
  EXPECT_TRUE(s.Shows("Help"));
  EXPECT_TRUE(s.Shows("beta.klv"));  // matched without regard to case
  EXPECT_FALSE(s.Shows("other.txt"));
  EXPECT_TRUE(s.Shows("old/"));
  s.Press(KeyCode::Tab);  // to the list: alpha.KLV is focused, the pane shows it
  EXPECT_TRUE(s.Shows("1250"));
  // The focus moves from alpha.KLV to beta.klv, which Enter then chooses.
  s.Press(KeyCode::Down);
  s.Press(KeyCode::Enter);
  s.Finish();
  EXPECT_EQ(result.command, cmOK);
  EXPECT_EQ(result.path, t.Path() + "beta.klv");
}

// The pane under the list shows the focused file's size and when it was
// last written, to the minute.
TEST_F(FileDialogTest, TheInfoPaneShowsTheWholeDateAndTime) {
  // The fields of std::tm are offsets: years count from 1900 and months from 0, so 2 is March.
  // With tm_isdst at -1, mktime works out daylight saving itself and 13:45 stays 13:45 local time.
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 4;
  when.tm_hour = 13;
  when.tm_min = 45;
  when.tm_isdst = -1;
  // utimensat takes the access time first and the modification time second; both get the same
  // value here.
  const timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (t.Path() + "alpha.KLV").c_str(), times, 0), 0);
  Open();
  s.Press(KeyCode::Tab);
  const int row = RowOf("1250");
  ASSERT_GE(row, 0);
  EXPECT_NE(s.Row(row).find("alpha.KLV"), std::string::npos) << s.Row(row);
  EXPECT_NE(s.Row(row).find("1250  Mar 04, 2026  13:45"), std::string::npos) << s.Row(row);
  s.Press(KeyCode::Esc);
  s.Finish();
}

TEST_F(FileDialogTest, TabToTheListAndEnterOpensTheHighlightedFile) {
  Open();
  s.Press(KeyCode::Tab);
  s.Press(KeyCode::Enter);
  s.Finish();
  EXPECT_EQ(result.command, cmOK);
  EXPECT_EQ(result.path, t.Path() + "alpha.KLV");
}

TEST_F(FileDialogTest, ATypedNewNameGetsTheWildcardExtension) {
  Open();
  // The carriage return acts as Enter. No such file exists, so the extension can only come from
  // the wildcard *.KLV.
  s.Type("newlog\r");
  s.Finish();
  EXPECT_EQ(result.command, cmOK);
  EXPECT_EQ(result.path, t.Path() + "newlog.KLV");
}

TEST_F(FileDialogTest, ATypedNameInAnotherCaseResolvesToTheRealFile) {
  Open();
  // Both the lower case and the extension come from the file on disk, not from the typed text or
  // the wildcard.
  s.Type("BETA\r");
  s.Finish();
  EXPECT_EQ(result.path, t.Path() + "beta.klv");
}

TEST_F(FileDialogTest, ADirectoryChangesTheListingAndADoubleClickOpens) {
  Open();
  s.Type("old\r");
  EXPECT_TRUE(s.Shows("gamma.KLV"));
  EXPECT_FALSE(s.Shows("alpha.KLV"));
  int y = RowOf("gamma.KLV");
  // RowBytes has one byte per screen column, so the offset found is also the column to click.
  int x = static_cast<int>(s.RowBytes(y).find("gamma.KLV"));
  s.DoubleClick(x + 1, y);
  s.Finish();
  EXPECT_EQ(result.command, cmOK);
  EXPECT_EQ(result.path, t.Path() + "old/gamma.KLV");
}

TEST_F(FileDialogTest, AnUnreadableDirectoryIsReportedAndTheListingStays) {
  Open();
  s.Type("missing/\r");
  EXPECT_TRUE(s.Shows("Unable to read the directory"));
  // This Enter only dismisses the message; the dialog beneath stays open until Esc cancels it.
  s.Press(KeyCode::Enter);
  EXPECT_FALSE(s.Shows("Unable to read the directory"));
  EXPECT_TRUE(s.Shows("alpha.KLV"));
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(result.command, cmCancel);
  EXPECT_TRUE(result.path.empty());
}

// The caller names the default button; its hot key chooses the typed name.
TEST(FileDialogButtonTest, TheOptionsNameTheDefaultButton) {
  // With both the save and the open option set, Save wins. The blanks in " OK " keep the search
  // from matching those letters inside a longer word.
  struct Case {
    std::uint8_t options;
    const char* label;
    KeyInput hotKey;
    std::vector<const char*> absent;
  };
  const Case cases[] = {
      {fdOpenButton, "Open", AltKey('o'), {"Save", " OK "}},
      {fdSaveButton, "Save", AltKey('s'), {"Open", " OK "}},
      {fdSaveButton | fdOpenButton, "Save", AltKey('s'), {"Open"}},
      {0, " OK ", AltKey('k'), {"Open", "Save"}},
  };
  for (const Case& c : cases) {
    test::TempDir t;
    test::TestSession s;
    FileDialogResult result;
    s.Start([&] {
      Application app(s.Screen(), s.Input(), s.Clock());
      result =
          RunFileDialog(app, "*.ADI", "Export ADIF File", "~N~ame", c.options, 101, 1003, t.Path());
    });
    EXPECT_TRUE(s.Shows(c.label)) << c.label;
    for (const char* other : c.absent) EXPECT_FALSE(s.Shows(other)) << c.label << " " << other;
    s.Type("out");
    // The focus is still on the name line, so the button has to react to its hot key without being
    // focused.
    s.Press(c.hotKey);
    s.Finish();
    EXPECT_EQ(result.command, cmOK) << c.label;
    EXPECT_EQ(result.path, t.Path() + "out.ADI") << c.label;
  }
}

}  // namespace
}  // namespace kelvo::tui

namespace kelvo::tui {
namespace {

// Both dialogs run in one session, one after the other: the first Enter ends the first dialog and
// the later keys go to the second.
TEST_F(FileDialogTest, TheNameLineRemembersEarlierChoices) {
  FileDialogResult second;
  s.Start([this, &second] {
    Application app(s.Screen(), s.Input(), s.Clock());
    result =
        RunFileDialog(app, "*.KLV", "Select Log File", "~N~ame", fdOpenButton, 100, 1003, t.Path());
    second =
        RunFileDialog(app, "*.KLV", "Select Log File", "~N~ame", fdOpenButton, 100, 1003, t.Path());
  });
  s.Type("first\r");
  // The drop-down of the name line offers what was typed before.
  s.Press(KeyCode::Down);
  EXPECT_TRUE(s.Shows("first")) << s.Row(10);
  s.Press(KeyCode::End);
  // The first Enter takes the entry from the drop-down into the name line, the second confirms the
  // dialog.
  s.Press(KeyCode::Enter);
  s.Press(KeyCode::Enter);
  s.Finish();
  EXPECT_EQ(result.path, t.Path() + "first.KLV");
  EXPECT_EQ(second.path, t.Path() + "first.KLV");
}

}  // namespace
}  // namespace kelvo::tui
