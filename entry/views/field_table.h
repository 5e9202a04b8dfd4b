// What each checked field of the entry dialog does as the operator leaves
// it: its mask, which keys run its check, the notice it shows when the text
// is wrong, and the broadcasts it sends, in order, when the text is right.
// The field views read this table; the checks themselves are in checks/.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "checks/field_checks.h"
#include "registry/commands.h"
#include "registry/help_contexts.h"
#include "tui/commands.h"

namespace kelvo {

enum class CheckTrigger {
  TabOrEnter,       // only Tab or Enter, after the control-to-arrow mapping
  AnyUnhandledKey,  // any key-down event the line itself left unhandled
  WholeRecordOnly,  // checked only with the whole contact
};

struct FieldCheckInfo {
  EntryField field;
  std::string_view mask;
  CheckTrigger trigger;
  // Shown with an empty title when the check fails; empty for a field that
  // tells nothing on its own.
  std::string_view errorText;
  std::uint16_t helpContext;
  std::array<std::uint16_t, 5> broadcastSlots;
  std::size_t broadcastCount;

  std::span<const std::uint16_t> Broadcasts() const {
    return std::span<const std::uint16_t>(broadcastSlots.data(), broadcastCount);
  }
};

inline constexpr std::array<FieldCheckInfo, 5> kFieldChecks = {{
    {EntryField::Call,
     "UUUUUUUUUUUUU",
     CheckTrigger::TabOrEnter,
     "Call Sign Error - Please ReEnter~",
     hcCallSignError,
     {cmLookupQslManager, cmCheckDupes, cmLookupCountry, cmShowBandStatus, cmShowZoneGrid},
     5},
    {EntryField::Mode,
     "UUUU",
     CheckTrigger::AnyUnhandledKey,
     "Mode Error - Please ReEnter~",
     hcModeError,
     {cmShowBandStatus, cmShowZoneGrid, cmDefaultReports},
     3},
    {EntryField::Freq,
     "UUUUUUU",
     CheckTrigger::AnyUnhandledKey,
     "Frequency Error - Please ReEnter~",
     hcFreqError,
     {cmShowZoneGrid, cmShowBandStatus},
     2},
    {EntryField::Date,
     "99/99/99",
     CheckTrigger::AnyUnhandledKey,
     "Date Error - Please ReEnter~",
     hcDateError,
     {},
     0},
    {EntryField::Time, "99:99", CheckTrigger::WholeRecordOnly, "", tui::hcNoContext, {}, 0},
}};

const FieldCheckInfo& FieldCheck(EntryField field);

}  // namespace kelvo
