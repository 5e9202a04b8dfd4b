// "Import ADIF" and "Export ADIF" of the Log menu.
#include "adif/views/adif_menu_commands.h"
#include "app/kelvo_app.h"
#include "registry/commands.h"
#include "registry/help_contexts.h"

namespace kelvo {

// The initializers follow the member order of AdifCommandContext. Most members refer to live
// program state, but the own call and the program directory are copied, so a context shows those
// two as they were when it was built.
adif_views::AdifCommandContext KelvoApp::AdifContext() {
  return adif_views::AdifCommandContext{*this,
                                        state_.log,
                                        state_.summary,
                                        state_.countries,
                                        chooser_,
                                        countryDialogs_,
                                        state_.bands,
                                        state_.modes,
                                        state_.names,
                                        state_.dxcc,
                                        state_.QslLookup(),
                                        state_.setup.ownCall.OwnCall,
                                        state_.clock,
                                        state_.programDirectory};
}

void KelvoApp::InstallAdifHandlers() {
  // Run at each command rather than once here, so a changed own call reaches the next export. The
  // handlers keep this pointer and must not outlive the application.
  auto context = [this] { return AdifContext(); };
  SetHandler(cmImportAdif, [context] {
    // A named local, because the command takes its context by non-const reference.
    auto ctx = context();
    adif_views::RunImportAdif(ctx);
  });
  SetHandler(cmExportAdif, [context] {
    auto ctx = context();
    adif_views::RunExportAdif(ctx);
  });
}

}  // namespace kelvo
