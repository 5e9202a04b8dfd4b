// The record edit dialog as the program opens it: its context built from
// the program's state, with the country dialogs answering the lookups.
#pragma once

#include <cstdint>

#include "app/program_state.h"
#include "entry/views/entry_context.h"
#include "entry/views/qso_edit_dialog.h"
#include "tui/application.h"

namespace kelvo {

class KelvoApp;

class EntryWiring {
 public:
  // The lookups ask through the application's one country chooser.
  EntryWiring(KelvoApp& app, ProgramState& state);

  // Runs the dialog on contact n (the shared form already holds it when
  // n < NextRecordNo).
  void Open(std::int32_t n);
  // The "Append Log" command: a new contact at NextRecordNo.
  void Append() { Open(state_.log.NextRecordNo()); }
  // A new contact with fields typed in (a DX spot's).
  void OpenTyped(const TypedFields& fields);

  EntryContext& Context() { return context_; }

 private:
  ProgramState& state_;
  EntryFlags flags_;
  EntryContext context_;
};

}  // namespace kelvo
