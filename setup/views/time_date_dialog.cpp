// The time and date reset: the operator enters local time, so the program
// clock is shifted back to local time around the dialog.
#include <memory>

#include "setup/clock_shift.h"
#include "setup/views/dialog_parts.h"
#include "setup/views/dialog_records.h"
#include "setup/views/setup_dialogs.h"
#include "tui/button.h"
#include "tui/static_text.h"
#include "ui/masked_input_line.h"

namespace kelvo::setup_views {

namespace {

using tui::Rect;

// Built anew for each attempt, with the error text of the previous one. Time is inserted before
// date, as in kTimeDateLayout; the error line is static text and has no place in the record.
class TimeDateDialog : public tui::Dialog {
 public:
  explicit TimeDateDialog(const std::string& errorText)
      : tui::Dialog(Rect(14, 3, 61, 15), "Please Enter Local Time & Date") {
    SetHelpCtx(hcTimeDate);
    AddText(*this, Rect(11, 3, 16, 4), "HH:MM");
    AddMasked(Rect(10, 4, 17, 5), "99:99", Rect(3, 4, 9, 5), "~T~ime:");
    AddText(*this, Rect(30, 3, 40, 4), "DD/MM/YYYY");
    AddMasked(Rect(29, 4, 41, 5), "99/99/9999", Rect(22, 4, 28, 5), "~D~ate:");
    if (!errorText.empty()) AddText(*this, Rect(15, 6, 45, 7), errorText + " ERROR");
    Insert(std::make_unique<tui::Button>(Rect(10, 9, 19, 11), "Re~S~et", tui::cmOK, tui::bfNormal));
    Insert(std::make_unique<tui::Button>(Rect(27, 9, 37, 11), "Esca~p~e", tui::cmCancel,
                                         tui::bfDefault));
  }

 private:
  void AddMasked(const Rect& line, const std::string& mask, const Rect& label,
                 const std::string& text) {
    auto* input = Insert(std::make_unique<ui::MaskedInputLine>(line, mask));
    Insert(std::make_unique<tui::Label>(label, text, input));
  }
};

// std::stoi throws when it finds no digits, so callers pass only entries that TimeDateErrors
// accepted. Digits("2359", 2, 2) gives 59.
int Digits(const std::string& s, std::size_t from, std::size_t count) {
  return std::stoi(s.substr(from, count));
}

}  // namespace

tui::Command RunTimeDateDialog(tui::Application& app, TimeDateEntries& entries,
                               const SwitchesAndNotes& switches, ProgramClock& clock) {
  ShiftProgramClock(clock, switches.UtcOffsetHours, switches.UtcOffsetMinutes,
                    ShiftDirection::Back);
  std::string error;
  tui::Command result;
  for (;;) {
    // `entries` outlives the dialog, so the next round starts from what was typed before.
    TimeDateDialog dialog(error);
    result = tui::ExecWithRecord(app, dialog, entries, kTimeDateLayout);
    // Escaping leaves the loop, not the function: the shift forward below must still happen. Parts
    // set in earlier rounds stay set.
    if (result != tui::cmOK) break;
    // With time "1430" and date "0102" the error is " DATE ": the clock is set to 14:30:00 and the
    // dialog opens again.
    error = TimeDateErrors(entries);
    // A complete entry takes effect even when the other one is in error.
    if (!entries.TimeEntry.empty() && error.find(" TIME ") == std::string::npos)
      SetProgramTime(clock, Digits(entries.TimeEntry, 0, 2), Digits(entries.TimeEntry, 2, 2), 0);
    // The entry is DDMMYYYY but the call takes the year first: "25122024" becomes 2024, 12, 25.
    if (!entries.DateEntry.empty() && error.find(" DATE ") == std::string::npos)
      SetProgramDate(clock, Digits(entries.DateEntry, 4, 4), Digits(entries.DateEntry, 2, 2),
                     Digits(entries.DateEntry, 0, 2));
    // Two empty entries also end the loop, with nothing set.
    if (error.empty()) break;
  }
  // Uses the same offset as the shift back, so an escaped dialog has no net shift.
  ShiftProgramClock(clock, switches.UtcOffsetHours, switches.UtcOffsetMinutes,
                    ShiftDirection::Forward);
  return result;
}

}  // namespace kelvo::setup_views
