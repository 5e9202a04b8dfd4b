// What OpenLogBook does with the marker an interrupted pack or merge left
// beside the logbook, and the marker file itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "logbook/logbook_file.h"
#include "logbook/operation_marker.h"
#include "logbook_test_support.h"
#include "platform/file_steps.h"
#include "tests/support/immutable_file.h"

namespace kelvo {
namespace {

using test::Contact;

class InterruptedOperationTest : public ::testing::Test {
 protected:
  // LOG1.KLV: three contacts with remarks, the second deleted. Beside it
  // the files a pack of it writes: Temp.KLV and Temp.MEM with contacts 1
  // and 3 and their remarks in slots 0 and 1.
  void SetUp() override {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
      std::filesystem::remove(entry.path());
    EntryForm gone = Contact("DL2BB", "remark two");
    gone.recFlags = kDeletedBit;
    Write("LOG1.KLV", {Contact("DL1AA", "remark one"), gone, Contact("DL3CC", "remark three")});
    Write("Temp.KLV", {Contact("DL1AA", "remark one"), Contact("DL3CC", "remark three")});
  }

  void Write(const std::string& name, const std::vector<EntryForm>& contacts) {
    LogBookFile file;
    file.SetLogPath(dir_.Path(), name);
    ASSERT_TRUE(file.OpenLogBook(bands_, modes_, lists_));
    for (const EntryForm& f : contacts) ASSERT_TRUE(file.StoreQso(f, file.NextRecordNo()));
    file.CloseLogBook();
  }

  OperationMarker PackMarker(bool replacing) const {
    OperationMarker m;
    m.operation = kOperationPack;
    m.contactsBefore = 3;
    m.remarksBefore = 3;
    m.replacements = {{"Temp.MEM", "LOG1.MEM"}, {"Temp.KLV", "LOG1.KLV"}};
    m.replacing = replacing;
    return m;
  }

  std::string LogPath() const { return dir_.File("LOG1.KLV"); }

  bool Open() {
    log_.SetLogPath(dir_.Path(), "LOG1.KLV");
    return log_.OpenLogBook(bands_, modes_, lists_);
  }

  // Call and remark of every contact, in order.
  std::vector<std::string> Contents() {
    std::vector<std::string> out;
    for (std::int32_t n = 1; n < log_.NextRecordNo(); ++n) {
      QsoRecord rec;
      std::string remark;
      EXPECT_TRUE(log_.ReadContact(n, rec, remark));
      out.push_back(rec.Call + " " + remark);
    }
    return out;
  }

  test::TempDir dir_;
  BandTable bands_;
  ModeTable modes_;
  NameLists lists_;
  LogBookFile log_;
};

TEST_F(InterruptedOperationTest, MarkerReadsBackAsWrittenAndGoesWhenRemoved) {
  OperationMarker m = PackMarker(true);
  m.source = "SECOND.KLV";
  m.contactsBefore = 2147483646;
  m.remarksBefore = 5000000000;
  ASSERT_TRUE(WriteOperationMarker(LogPath(), m));
  EXPECT_EQ(OperationMarkerPath(LogPath()), dir_.File("LOG1.OPS"));
  EXPECT_EQ(ReadOperationMarker(LogPath()), m);
  EXPECT_FALSE(FileExists(TemporaryNameOf(OperationMarkerPath(LogPath()))));
  ASSERT_TRUE(RemoveOperationMarker(LogPath()));
  EXPECT_EQ(ReadOperationMarker(LogPath()), std::nullopt);
  // A file that is not a marker still says that something was interrupted.
  test::WriteBytes(dir_.File("LOG1.OPS"), {'x', '\n'});
  EXPECT_EQ(ReadOperationMarker(LogPath()), OperationMarker{});
}

// The remark file must always belong to its logbook: an interrupted pack
// is finished when its new files were complete, undone when they were not,
// wherever between the two renames it stopped.
TEST_F(InterruptedOperationTest, PackIsFinishedOrUndoneBeforeAnythingIsRead) {
  const std::vector<std::string> packed = {"DL1AA remark one", "DL3CC remark three"};
  const std::vector<std::string> old = {"DL1AA remark one", "DL2BB remark two",
                                        "DL3CC remark three"};
  struct Case {
    const char* what;
    bool replacing;
    int renamesMade;  // 0, 1 (the remark file) or 2
    InterruptedOperation::Outcome outcome;
    std::vector<std::string> contents;
  };
  const Case cases[] = {
      {"new files not yet complete", false, 0, InterruptedOperation::Outcome::Undone, old},
      {"complete, nothing renamed", true, 0, InterruptedOperation::Outcome::Completed, packed},
      {"new remark file beside the old logbook", true, 1, InterruptedOperation::Outcome::Completed,
       packed},
      {"both renamed, marker left", true, 2, InterruptedOperation::Outcome::Completed, packed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ASSERT_TRUE(WriteOperationMarker(LogPath(), PackMarker(c.replacing)));
    if (c.renamesMade >= 1) {
      ASSERT_TRUE(RenameFile(dir_.File("Temp.MEM"), dir_.File("LOG1.MEM")));
    }
    if (c.renamesMade >= 2) {
      ASSERT_TRUE(RenameFile(dir_.File("Temp.KLV"), dir_.File("LOG1.KLV")));
    }

    ASSERT_TRUE(Open());
    ASSERT_TRUE(log_.Interrupted().has_value());
    EXPECT_EQ(log_.Interrupted()->outcome, c.outcome);
    EXPECT_EQ(Contents(), c.contents);
    EXPECT_FALSE(FileExists(dir_.File("Temp.KLV")));
    EXPECT_FALSE(FileExists(dir_.File("Temp.MEM")));
    EXPECT_FALSE(FileExists(dir_.File("LOG1.OPS")));
    log_.CloseLogBook();
  }
}

// Every file under the test's folder with its bytes.
std::map<std::string, std::vector<std::uint8_t>> FolderContents(const std::string& dir) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().string()] = test::FileBytes(e.path().string());
  return files;
}

// A marker is data that comes with a copied logbook: one naming a file out
// of the folder, one of the logbook's own files, a name pack never writes,
// or a count out of range acts on nothing. It is told, it stays, and the
// logbook opens as it is.
TEST_F(InterruptedOperationTest, MarkerNamingFilesPackNeverWritesIsToldAndLeftAlone) {
  const std::string folder = std::filesystem::path(dir_.Path()).parent_path().filename().string();
  const std::string outside = "../" + folder + "/victim/precious.txt";
  const std::string pack = "Kelvo operation in progress\nOperation=Pack\nContactsBefore=3\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a path", pack + "Temporary=victim/precious.txt\nTarget=LOG1.KLV\nReplacing=1\n"},
      {"out of the folder", pack + "Temporary=" + outside + "\nTarget=LOG1.MEM\nReplacing=0\n"},
      {"the logbook itself", pack + "Temporary=LOG1.KLV\nTarget=LOG1.KLV\nReplacing=0\n"},
      {"its remark file", pack + "Temporary=log1.mem\nTarget=LOG1.MEM\nReplacing=0\n"},
      {"its statistics", pack + "Temporary=LOG1.CSU\nTarget=LOG1.KLV\nReplacing=1\n"},
      {"a target out of the folder",
       pack + "Temporary=Temp.KLV\nTarget=" + outside + "\nReplacing=1\n"},
      {"a target not the logbook's", pack + "Temporary=Temp.KLV\nTarget=OTHER.KLV\nReplacing=1\n"},
      {"a remark file as the logbook", pack + "Temporary=Temp.MEM\nTarget=LOG1.KLV\nReplacing=1\n"},
      {"another temporary name", pack + "Temporary=Temp01.KLV\nTarget=LOG1.KLV\nReplacing=1\n"},
      {"a negative count",
       "Kelvo operation in progress\nOperation=Import\nSource=x.adi\nContactsBefore=-5\n"},
      {"a count that is no number",
       "Kelvo operation in progress\nOperation=Merge\nContactsBefore=2x\n"},
      {"an unknown operation", "Kelvo operation in progress\nOperation=Wipe\nContactsBefore=0\n"},
  };
  const std::vector<std::string> old = {"DL1AA remark one", "DL2BB remark two",
                                        "DL3CC remark three"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    std::filesystem::create_directory(dir_.File("victim"));
    test::WriteBytes(dir_.File("victim/precious.txt"), {'k', 'e', 'e', 'p'});
    test::WriteBytes(dir_.File("LOG1.CSU"), {'c', 's', 'u'});
    test::WriteBytes(dir_.File("LOG1.OPS"),
                     std::vector<std::uint8_t>(c.text.begin(), c.text.end()));
    const auto before = FolderContents(dir_.Path());

    ASSERT_TRUE(Open());
    ASSERT_TRUE(log_.Interrupted().has_value());
    EXPECT_EQ(log_.Interrupted()->outcome, InterruptedOperation::Outcome::Ignored);
    EXPECT_FALSE(log_.Interrupted()->problem.empty());
    EXPECT_NE(InterruptedOperationText(*log_.Interrupted(), "LOG1.KLV").find("Left Alone"),
              std::string::npos);
    EXPECT_EQ(Contents(), old);
    EXPECT_TRUE(log_.ForgetInterruptedOperation());
    log_.CloseLogBook();
    EXPECT_EQ(FolderContents(dir_.Path()), before);
    EXPECT_NE(InterruptedLogOperation(LogPath()).value_or("").find("left alone"),
              std::string::npos);
    std::filesystem::remove_all(dir_.File("victim"));
  }
}

// A reader meeting a pack that is replacing the files is told the logbook
// is busy while the packing program holds it, and that a pack was left
// halfway only when nobody does.
TEST_F(InterruptedOperationTest, AReaderDuringAPackIsToldTheLogBookIsBusy) {
  LogBookFile packing;
  packing.SetLogPath(dir_.Path(), "LOG1.KLV");
  ASSERT_TRUE(packing.OpenLogBook(bands_, modes_, lists_));
  ASSERT_TRUE(WriteOperationMarker(LogPath(), PackMarker(true)));
  const struct {
    bool held;
    OpenFailure failure;
    const char* words;
  } cases[] = {{true, OpenFailure::Busy, "Another Program Is Packing It"},
               {false, OpenFailure::Unfinished, "Was Interrupted"}};
  for (const auto& c : cases) {
    if (!c.held) packing.CloseLogBook();
    LogBookFile reader;
    reader.SetLogPath(dir_.Path(), "LOG1.KLV");
    EXPECT_FALSE(reader.OpenLogBookForReading(bands_, modes_, lists_));
    EXPECT_EQ(reader.LastOpenFailure(), c.failure);
    EXPECT_NE(OpenFailureText(LogPath(), reader.LastOpenFailure()).find(c.words),
              std::string::npos);
  }
}

// Finishing an interrupted pack renames its new logbook over the old one:
// at every file step of that, another writer is refused, the new file being
// locked before it takes the logbook's name.
TEST_F(InterruptedOperationTest, AnInterruptedPackIsFinishedUnderTheLock) {
  ASSERT_TRUE(WriteOperationMarker(LogPath(), PackMarker(true)));
  std::vector<std::int64_t> admitted;
  bool inside = false;
  WatchFileSteps([&](std::int64_t step) {
    if (inside) return;
    inside = true;
    LogBookFile other;
    other.SetLogPath(dir_.Path(), "LOG1.KLV");
    if (other.OpenLogBook(bands_, modes_, lists_) || other.LastOpenFailure() != OpenFailure::Locked)
      admitted.push_back(step);
    inside = false;
  });
  const bool opened = Open();
  WatchFileSteps(nullptr);
  ASSERT_TRUE(opened);
  EXPECT_EQ(log_.Interrupted()->outcome, InterruptedOperation::Outcome::Completed);
  EXPECT_EQ(admitted, std::vector<std::int64_t>{});
  EXPECT_EQ(Contents(), (std::vector<std::string>{"DL1AA remark one", "DL3CC remark three"}));
  EXPECT_TRUE(LogBookFile::OpenForWritingElsewhere(LogPath()));
}

TEST_F(InterruptedOperationTest, PackThatCannotBeFinishedRefusesToOpen) {
  ASSERT_TRUE(WriteOperationMarker(LogPath(), PackMarker(true)));
  ASSERT_TRUE(RenameFile(dir_.File("Temp.MEM"), dir_.File("LOG1.MEM")));
  const auto logBefore = test::FileBytes(LogPath());
  {
    test::UnwritableFolder folder(dir_.Path());
    if (!folder.Made()) GTEST_SKIP() << "this file system cannot make a folder unwritable";
    EXPECT_FALSE(Open());
    EXPECT_EQ(log_.LastOpenFailure(), OpenFailure::Unfinished);
    EXPECT_FALSE(log_.LogIsOpen());
  }
  EXPECT_EQ(test::FileBytes(LogPath()), logBefore);
  // Once the folder can be written again, the pack is finished.
  ASSERT_TRUE(Open());
  EXPECT_EQ(Contents(), (std::vector<std::string>{"DL1AA remark one", "DL3CC remark three"}));
}

TEST_F(InterruptedOperationTest, InterruptedMergeIsToldWithWhatItAppendedAndStaysUntilForgotten) {
  OperationMarker m;
  m.operation = kOperationMerge;
  m.source = "SECOND.KLV";
  m.contactsBefore = 1;
  ASSERT_TRUE(WriteOperationMarker(LogPath(), m));
  ASSERT_TRUE(Open());
  ASSERT_TRUE(log_.Interrupted().has_value());
  EXPECT_EQ(log_.Interrupted()->outcome, InterruptedOperation::Outcome::Kept);
  EXPECT_EQ(log_.Interrupted()->contactsAppended, 2);
  EXPECT_EQ(Contents().size(), 3u);  // nothing removed
  EXPECT_EQ(InterruptedOperationText(*log_.Interrupted(), "LOG1.KLV"),
            "LOG1.KLV~~The Merge of SECOND.KLV Was Interrupted.~2 Contact(s) of SECOND.KLV "
            "Were Appended:~Contacts 2 to 3 of LOG1.KLV.~Repeating It Would Append Them Twice.~");
  log_.CloseLogBook();
  ASSERT_TRUE(Open());
  EXPECT_TRUE(log_.Interrupted().has_value()) << "told again until the operator has seen it";
  ASSERT_TRUE(log_.ForgetInterruptedOperation());
  EXPECT_FALSE(FileExists(dir_.File("LOG1.OPS")));
  log_.CloseLogBook();
  ASSERT_TRUE(Open());
  EXPECT_FALSE(log_.Interrupted().has_value());
}

}  // namespace
}  // namespace kelvo
