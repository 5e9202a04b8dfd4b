// "LoTW Upload", "LoTW Confirmations" and "Club Log Upload" of the Log menu.
#include "app/kelvo_app.h"
#include "qsl_services/views/service_menu_commands.h"
#include "registry/commands.h"

namespace kelvo {

void KelvoApp::InstallQslServiceHandlers() {
  auto context = [this] {
    return qsl_services_views::ServiceCommandContext{*this,
                                                     state_.log,
                                                     state_.summary,
                                                     state_.countries,
                                                     chooser_,
                                                     state_.bands,
                                                     state_.modes,
                                                     state_.names,
                                                     state_.dxcc,
                                                     state_.QslLookup(),
                                                     state_.setup.ownCall.OwnCall,
                                                     state_.clock};
  };
  SetHandler(cmLotwUpload, [context] {
    auto ctx = context();
    qsl_services_views::RunLotwUpload(ctx);
  });
  SetHandler(cmLotwConfirmations, [context] {
    auto ctx = context();
    qsl_services_views::RunLotwConfirmations(ctx);
  });
  SetHandler(cmClubLogUpload, [context] {
    auto ctx = context();
    qsl_services_views::RunClubLogUpload(ctx);
  });
}

}  // namespace kelvo
