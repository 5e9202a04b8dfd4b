#include "lists/qsl_managers.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

TEST(QslManagersTest, MissingFileWarnsAndEveryLookupIsEmpty) {
  test::TempDir dir;
  RecordingNotifier notifier;
  QslManagerList list = LoadQslManagers(dir.Path(), notifier);
  ASSERT_EQ(notifier.notices.size(), 1u);
  EXPECT_EQ(notifier.notices[0], (Notice{"Warning", "Qls Manager File Not Found~", 1022}));
  EXPECT_EQ(list.Lookup("QX1ABC"), "");
}

TEST(QslManagersTest, CallsMatchPaddedToEightAndTheFirstLineWins) {
  test::TempDir dir;
  dir.Write("qslmgr.lst",
            "QX1ABC  QY9ZZ\r\n"
            "QX1ABC  QZ1AA\r\n"
            "QX6ABC  QD5EE   remarks after column 16 are ignored\r\n"
            "QX1ABC/PQA2BB\n"
            "QX2LONGCALLQB3C\n"
            "QX3\n"
            "QX5AB   QC4D");
  RecordingNotifier notifier;
  QslManagerList list = LoadQslManagers(dir.Path(), notifier);
  EXPECT_TRUE(notifier.notices.empty());
  EXPECT_EQ(list.Entries().size(), 7u);
  struct Case {
    const char* call;
    std::string manager;
  } cases[] = {
      {"QX1ABC", "QY9ZZ"},         // the first of two lines
      {"QX6ABC", "QD5EE   "},      // columns 9-16 as they stand
      {"QX1ABC/P", "QA2BB"},       // its own key, not QX1ABC's
      {"QX2LONGCALL", "ALLQB3C"},  // cut to QX2LONGC, which columns 1-8 hold
      {"QX3", ""},                 // a line shorter than eight characters never matches
      {"QX5AB", "QC4D"},           // a last line without an ending
      {"QX9", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(list.Lookup(c.call), c.manager) << c.call;
  EXPECT_EQ(LookupQslManager(list, "QX1ABC"), "QY9ZZ");
}

}  // namespace
}  // namespace kelvo
