/*
 * Builds one editor context from the application and its state, then opens every contact through
 * it, whether by number or with fields typed in beforehand. The callbacks added in the constructor
 * keep references to both, so the application and the state must outlive this object.
 */
#include "app/entry_wiring.h"

#include "adif/views/kept_fields_dialog.h"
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
  // Read once, at construction: a rig set in the state later does not reach the context by itself.
  context_.rig = state.rig.get();
  context_.saved = [&app](std::int32_t contact) { app.QueueForClubLog(contact); };
  // The tables are put together at each call, so the dialog lists the fields with the own call as
  // it is then.
  context_.keptFields = [&app, &state](std::int32_t n) {
    const ExportTables tables{state.bands, state.countries, state.dxcc, state.QslLookup(),
                              state.setup.ownCall.OwnCall};
    adif_views::RunKeptFieldsDialog(app, state.log, tables, n);
  };
}

void EntryWiring::Open(std::int32_t n) { OpenQsoEditor(context_, n); }

void EntryWiring::OpenTyped(const TypedFields& fields) { OpenNewQsoTyped(context_, fields); }

}  // namespace kelvo
