/*
 * Checks that looking up a field's check gives the row of that same field, that its broadcast
 * count fits the slots, and that the call, mode and date rows hold the expected broadcasts.
 */
#include "entry/views/field_table.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(FieldTableTest, EachFieldFindsItsOwnRow) {
  for (EntryField f :
       {EntryField::Call, EntryField::Mode, EntryField::Freq, EntryField::Date, EntryField::Time}) {
    const FieldCheckInfo& info = FieldCheck(f);
    EXPECT_EQ(info.field, f) << static_cast<int>(f);
    EXPECT_LE(info.broadcastCount, info.broadcastSlots.size()) << static_cast<int>(f);
  }
  EXPECT_EQ(FieldCheck(EntryField::Call).Broadcasts().front(), cmLookupQslManager);
  EXPECT_EQ(FieldCheck(EntryField::Mode).Broadcasts().back(), cmDefaultReports);
  EXPECT_TRUE(FieldCheck(EntryField::Date).Broadcasts().empty());
}

}  // namespace
}  // namespace kelvo
