// The journal of kept marks: what is committed stays, a batch cut short by
// a kill is neither half taken nor in the way, two writers keep both.
#include "qsl_services/service_marks.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_steps.h"
#include "tests/qsl_services/service_stand_in.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

using namespace test;

TEST(ServiceMarksTest, CommittedBatchesStayAndATornTailIsDropped) {
  TempDir dir;
  const std::string log = dir.File("LOG.KLV");
  {
    MarksJournal kept(log);
    ASSERT_TRUE(kept.Set({{1, kLotwSent, "Y"}, {1, kLotwSentDate, "20270102"}}));
    ASSERT_TRUE(kept.Set({{1, kLotwSentDate, "20270103"}, {2, "TAB\tNAME", "line\nbreak"}}));
    ASSERT_TRUE(kept.Set({{2, "TAB NAME", ""}}));
  }
  // A kill in the middle of a batch: its lines without their commit line.
  std::string journal = ReadText(MarksJournal::PathFor(log));
  dir.Write("LOG.SVC", journal + "3\tLOTW_QSL_SENT\tY\n4\tLOTW_QS");
  MarksJournal kept(log);
  EXPECT_EQ(kept.Field(1, kLotwSent), "Y");
  EXPECT_EQ(kept.Field(1, kLotwSentDate), "20270103");
  EXPECT_EQ(kept.Field(2, "TAB NAME"), "");
  EXPECT_EQ(kept.Field(3, kLotwSent), "");
  ASSERT_TRUE(kept.Set({{5, kLotwSent, "Y"}}));
  MarksJournal reread(log);
  EXPECT_EQ(reread.Field(3, kLotwSent), "");  // cut off, not committed by the next batch
  EXPECT_EQ(reread.Field(5, kLotwSent), "Y");
  EXPECT_EQ(reread.Field(1, kLotwSent), "Y");
}

TEST(ServiceMarksTest, TwoWritersKeepEachOthersBatches) {
  TempDir dir;
  const std::string log = dir.File("LOG.KLV");
  MarksJournal a(log), b(log);
  ASSERT_TRUE(a.Set({{1, kClubLogStatus, "Y"}}));
  ASSERT_TRUE(b.Set({{2, kClubLogStatus, "Y"}}));
  ASSERT_TRUE(a.Set({{3, kClubLogStatus, "Y"}}));
  EXPECT_EQ(a.Field(2, kClubLogStatus), "Y");  // taken at its Set
  MarksJournal c(log);
  for (std::int32_t n : {1, 2, 3}) EXPECT_EQ(c.Field(n, kClubLogStatus), "Y") << n;
}

// Killed before each of its file steps in turn, a batch is there whole or
// not at all, and the batches before it stay.
TEST(ServiceMarksTest, AKillAtAnyStepLeavesTheBatchWholeOrAbsent) {
  for (std::int64_t step = 1;; ++step) {
    TempDir dir;
    const std::string log = dir.File("LOG.KLV");
    ASSERT_TRUE(MarksJournal(log).Set({{1, kLotwSent, "Y"}}));
    const pid_t pid = fork();
    if (pid == 0) {
      MarksJournal kept(log);
      KillAtFileStep(step);
      const bool ok = kept.Set({{2, kLotwSent, "Y"}, {3, kLotwSent, "Y"}, {4, kLotwSent, "Y"}});
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    MarksJournal kept(log);
    EXPECT_EQ(kept.Field(1, kLotwSent), "Y") << step;
    const std::string two = kept.Field(2, kLotwSent);
    EXPECT_EQ(kept.Field(3, kLotwSent), two) << step;
    EXPECT_EQ(kept.Field(4, kLotwSent), two) << step;
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(two, "Y");
      break;
    }
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    ASSERT_LT(step, 50);
  }
}

}  // namespace
}  // namespace kelvo
