/*
 * Links each checked field to its row of check data and to the function that judges its text.
 */
#include "entry/field_table.h"

namespace kelvo {

// The enumerator itself is the index, so kFieldChecks must keep the order of EntryField.
const FieldCheckInfo& FieldCheck(EntryField field) {
  return kFieldChecks[static_cast<std::size_t>(field)];
}

bool RunFieldCheck(EntryField field, std::string_view text, const BandTable& bands,
                   const NameLists& lists, CheckState& state) {
  switch (field) {
    case EntryField::Call: return CheckCall(text, state);
    case EntryField::Mode: return CheckMode(text, lists, state);
    case EntryField::Freq: return CheckFreq(text, bands, state);
    case EntryField::Date: return CheckDate(text, state);
    case EntryField::Time: return CheckTime(text, state);
  }
  return false;
}

}  // namespace kelvo
