#include "app/spots_wiring.h"

#include <chrono>

namespace kelvo {

std::int64_t SteadySeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

SpotsCommands::SpotsCommands(tui::Application& app, ProgramState& state, EntryWiring& entry)
    : app_(app), state_(state), entry_(entry) {}

void SpotsCommands::Open() {
  spots_views::SpotsWindowContext context{
      state_.spots,           {state_.countries, state_.bands, state_.modes, state_.summary},
      SteadySeconds,          [this](const ClassifiedSpot& spot) { LogSpot(spot); },
      state_.spotsNeededOnly, [this] { return state_.terminal.driver.LineState(); }};
  spots_views::RunSpotsWindow(app_, context);
}

void SpotsCommands::LogSpot(const ClassifiedSpot& spot) {
  // The rig goes to the spot first; the dialog keeps the spot's values
  // whatever the rig reports until it gets there.
  if (state_.rig) state_.rig->Tune({spot.line.hz, RigModeForSpot(spot.mode, spot.line.hz)});
  entry_.OpenTyped({spot.line.call, SpotMhzText(spot.line.hz), SpotModeField(spot, state_.modes)});
}

}  // namespace kelvo
