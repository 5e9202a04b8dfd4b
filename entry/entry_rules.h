// The record edit dialog's rules that need no screen: the duplicate search
// and swap, the pane texts of the duplicate, the default reports by mode,
// when a country is looked up by prefix again, and the text that refuses
// an incomplete contact.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "logbook/entry_form.h"
#include "logbook/recent_call_index.h"

namespace kelvo {

constexpr std::int32_t kNoDupe = -1;

// The highest-numbered indexed contact whose key equals the call exactly,
// other than `ownRecNo`; kNoDupe when there is none. Keys hold six
// characters, so a longer call never finds one.
std::int32_t FindDupe(const RecentCallIndex& index, std::string_view call, std::int32_t ownRecNo);

// The duplicate pane's three rows, each `width` wide.
std::array<std::string, 3> DupeRows(std::int32_t dupeRecNo, const EntryForm& dupe, int width);

// Exchanges the contact of the dialog with the one the duplicate pane
// holds: every field but the zones and the pane bytes, and the numbers.
void SwapWithDupe(EntryForm& form, std::int32_t& recNo, EntryForm& dupe, std::int32_t& dupeRecNo);

// The reports that follow a change of mode: a phone mode turns empty and
// "599" reports into "59", a telegraphy or data mode empty and "59" into
// "599"; any other report, or mode, stays.
void ApplyDefaultReports(EntryForm& form);

// A contact is looked up by prefix again when it is new or the first four
// characters of its call changed from the stored ones; otherwise it keeps
// the country it was logged with.
bool NeedsPrefixLookup(std::string_view call, std::string_view storedCall, std::int32_t recNo,
                       std::int32_t nextRecordNo);

struct SaveConditions {
  bool call = false;
  bool country = false;
  bool mode = false;
  bool band = false;
  bool date = false;
  bool time = false;
  bool All() const { return call && country && mode && band && date && time; }
};

// The "ERROR!" notice text naming the fields that are wrong.
std::string IncompleteRecordText(const SaveConditions& c);

}  // namespace kelvo
