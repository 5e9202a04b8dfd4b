/*
 * Checks the table that links an entry field to its check and to the commands broadcast for it.
 * FieldCheck looks up a field's row, and RunFieldCheck passes a text to the check of the given
 * field, which leaves its result in the shared CheckState.
 */
#include "entry/field_table.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(FieldTableTest, EachFieldFindsItsOwnRow) {
  for (EntryField f : {EntryField::Call, EntryField::Mode, EntryField::Freq, EntryField::Date,
                       EntryField::Time}) {
    const FieldCheckInfo& info = FieldCheck(f);
    EXPECT_EQ(info.field, f) << static_cast<int>(f);
    // The count may not exceed the slots, or the list of broadcasts would run past the end of the
    // array.
    EXPECT_LE(info.broadcastCount, info.broadcastSlots.size()) << static_cast<int>(f);
  }
  EXPECT_EQ(FieldCheck(EntryField::Call).Broadcasts().front(), cmLookupQslManager);
  EXPECT_EQ(FieldCheck(EntryField::Mode).Broadcasts().back(), cmDefaultReports);
  // A field may have no broadcasts, so callers must expect an empty list.
  EXPECT_TRUE(FieldCheck(EntryField::Date).Broadcasts().empty());
}

TEST(FieldTableTest, RunFieldCheckRunsThatFieldsCheck) {
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  SetDefaultBands(bands);
  SetDefaultModes(modes);
  // The mode check looks names up in this list, so without this step PCK would not be found.
  BuildModeNameList(modes, lists);
  CheckState s;
  EXPECT_TRUE(RunFieldCheck(EntryField::Freq, "14.025", bands, lists, s));
  EXPECT_EQ(s.CurrentBand, 5);
  EXPECT_TRUE(RunFieldCheck(EntryField::Mode, "PCK", bands, lists, s));
  EXPECT_EQ(s.CurrentMode, 4);
  EXPECT_FALSE(RunFieldCheck(EntryField::Call, "K1", bands, lists, s));
  EXPECT_FALSE(s.CallValid);
  // Month and day are enough, and day 30 passes in month 02.
  EXPECT_TRUE(RunFieldCheck(EntryField::Date, "0230", bands, lists, s));
  EXPECT_FALSE(RunFieldCheck(EntryField::Time, "2360", bands, lists, s));
  EXPECT_TRUE(s.DateValid);
  EXPECT_FALSE(s.TimeValid);
}

}  // namespace
}  // namespace kelvo
