/*
 * Checks the layout that moves an entry form to and from the dialog's data record. Writing must
 * give the leading bytes of the encoded form, and reading must fill the fields up to the remark
 * while those from the country on keep their values.
 */
#include "entry/views/entry_dialog_record.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// Every field set, the ones outside the dialog's record included.
EntryForm SampleForm() {
  return EntryForm{"JA1XYZ", "SSB",  "7.050", "Taro", "2359", "123199", "Tokyo",
                   "JA1QSL", "59",   "599",   "Y",    "N",    "",       "Chiyoda",
                   "WAJA",   "Good", "Japan", "25",   "45",   2,        {9, 8, 7, 6}};
}

TEST(EntryDialogRecordTest, IsTheFirst203BytesOfTheFormAndLeavesTheRest) {
  const tui::DataRecord data = tui::WriteRecord(SampleForm(), kEntryDialogLayout);
  const auto form = EncodeEntryForm(SampleForm());
  EXPECT_EQ(data, tui::DataRecord(form.begin(), form.begin() + kEntryDialogDataSize));

  // These values differ from the sample's, so a read that went past the end of the record would
  // show.
  EntryForm kept;
  kept.country = "Germany";
  kept.cqZone = "14";
  kept.recFlags = 1;
  kept.paneBytes = {1, 2, 3, 4};
  tui::ReadRecord(data, kept, kEntryDialogLayout);
  EXPECT_EQ(kept.call, "JA1XYZ");
  EXPECT_EQ(kept.county, "Chiyoda");
  EXPECT_EQ(kept.remark, "Good");
  EXPECT_EQ(kept.country, "Germany");
  EXPECT_EQ(kept.cqZone, "14");
  EXPECT_EQ(kept.paneBytes, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace kelvo
