#include "app/entry_wiring.h"

#include "entry/views/qso_edit_dialog.h"

namespace kelvo {

EntryWiring::EntryWiring(tui::Application& app, ProgramState& state)
    : state_(state),
      dialogs_{app, state.countries, state.programDirectory},
      chooser_(dialogs_),
      context_{app,          state.log,         state.summary, state.countries, chooser_,
               state.bands,  state.names,       state.setup,   state.clock,     state.QslLookup(),
               state.greatCircle, state.checks, state.lookup,  flags_} {}

void EntryWiring::Open(std::int32_t n) {
  // The program directory may have been settled after start-up.
  dialogs_.programDirectory = state_.programDirectory;
  OpenQsoEditor(context_, n);
}

}  // namespace kelvo
