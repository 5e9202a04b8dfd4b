#include "app/entry_wiring.h"

#include "app/kelvo_app.h"
#include "entry/views/qso_edit_dialog.h"

namespace kelvo {

EntryWiring::EntryWiring(KelvoApp& app, ProgramState& state)
    : state_(state), context_{app,
                              state.log,
                              state.summary,
                              state.countries,
                              app.Chooser(),
                              state.bands,
                              state.names,
                              state.setup,
                              state.clock,
                              state.QslLookup(),
                              state.greatCircle,
                              state.checks,
                              state.lookup,
                              flags_} {
  context_.rig = state.rig.get();
  context_.saved = [&app](std::int32_t contact) { app.QueueForClubLog(contact); };
}

void EntryWiring::Open(std::int32_t n) { OpenQsoEditor(context_, n); }

void EntryWiring::OpenTyped(const TypedFields& fields) { OpenNewQsoTyped(context_, fields); }

}  // namespace kelvo
