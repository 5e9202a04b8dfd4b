// "LoTW Upload", "LoTW Confirmations" and "Club Log Upload" of the Log menu.
#include <cstdlib>

#include "app/kelvo_app.h"
#include "qsl_services/clublog_queue.h"
#include "qsl_services/views/service_menu_commands.h"
#include "registry/commands.h"

namespace kelvo {

void KelvoApp::InstallQslServiceHandlers() {
  // The context is built anew for each command, so it takes the own call and the QSL lookup as
  // they stand when the command runs. The handlers copy this lambda, which holds `this`, so the
  // application must outlive them.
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

void KelvoApp::QueueForClubLog(std::int32_t contact) {
  const char* realtime = std::getenv("KELVO_CLUBLOG_REALTIME");
  // Only the exact value "1" turns queueing on; with anything else, or with no logbook open, the
  // contact is not queued here.
  if (realtime == nullptr || std::string(realtime) != "1" || !state_.log.LogIsOpen()) return;
  // One queue is kept per logbook path and reused while the path stays the same. The setup, with
  // the API key from the environment, is filled in only when a queue is created.
  if (!clubLog_ || clubLog_->LogPath() != state_.log.LogPath()) {
    // Ends the old queue before the new one is constructed; the assignment below alone would let
    // both exist for a moment.
    clubLog_.reset();
    ClubLogQueue::Setup setup;
    setup.logPath = state_.log.LogPath();
    setup.bands = state_.bands;
    setup.countries = state_.countries;
    setup.dxcc = state_.dxcc;
    setup.ownCall = state_.setup.ownCall.OwnCall;
    setup.options.url = ClubLogUrl();
    if (const char* key = std::getenv("KELVO_CLUBLOG_API")) setup.options.apiKey = key;
    setup.options.callsign = state_.setup.ownCall.OwnCall;
    // Strips trailing blanks from the callsign option only: "AB1C  " becomes "AB1C", while
    // setup.ownCall keeps the blanks. A callsign of blanks alone ends up empty.
    while (!setup.options.callsign.empty() && setup.options.callsign.back() == ' ')
      setup.options.callsign.pop_back();
    clubLog_ = std::make_unique<ClubLogQueue>(std::move(setup));
  }
  // A queue file that cannot be written loses nothing already saved: the
  // contact goes with the next "Club Log Upload".
  (void)clubLog_->Enqueue(contact);
}

}  // namespace kelvo
