// The duplicate pane of the record edit dialog: the most recent earlier
// contact with the same call, found in the recent-call index, and the swap
// behind the "Dupe" button.
#pragma once

#include <cstdint>

#include "entry/entry_flags.h"
#include "entry/entry_rules.h"
#include "logbook/entry_form.h"
#include "logbook/logbook_file.h"
#include "logbook/qso_conversion.h"
#include "registry/commands.h"
#include "tui/application.h"
#include "tui/view.h"

namespace kelvo {

class DupePane : public tui::View {
 public:
  // The pane enables and disables "Dupe" in the application's command set.
  DupePane(const tui::Rect& bounds, tui::Application& app, const LogBookFile& log,
           QslManagerLookup qslManager, EntryFlags& flags);

  std::int32_t DupeRecNo() const { return dupeRecNo_; }
  const EntryForm& DupeForm() const { return dupeForm_; }

  void SetDupeRecNo(std::int32_t n);
  // The latest indexed contact with this call other than `ownRecNo`;
  // enables "Dupe" when there is one, else disables it and ends the swap.
  void SearchDupes(std::string_view call, std::int32_t ownRecNo);
  // Reads the duplicate into the pane, leaving the logbook's shared buffers
  // alone.
  void ShowDupe();
  // Swaps the dialog's contact with the pane's and toggles the swap.
  void FindNextDupe(EntryForm& form, std::int32_t& recNo);

  void Draw(tui::Canvas& canvas) override;

 private:
  tui::Application& app_;
  const LogBookFile& log_;
  QslManagerLookup qslManager_;
  EntryFlags& flags_;
  std::int32_t dupeRecNo_ = kNoDupe;
  EntryForm dupeForm_;
};

}  // namespace kelvo
