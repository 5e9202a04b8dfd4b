// "DX Spots" as the application runs it: the window over the spots the
// terminal's line delivered, classified against the open logbook, and a
// spot logged through the record edit dialog.
#pragma once

#include <cstdint>

#include "app/entry_wiring.h"
#include "app/program_state.h"
#include "spots/views/spots_window.h"
#include "tui/application.h"

namespace kelvo {

// Seconds of the steady clock, the time the spots are stamped with.
std::int64_t SteadySeconds();

class SpotsCommands {
 public:
  SpotsCommands(tui::Application& app, ProgramState& state, EntryWiring& entry);

  void Open();  // "DX Spots"
  // The record edit dialog on a new contact from the spot.
  void LogSpot(const ClassifiedSpot& spot);

 private:
  tui::Application& app_;
  ProgramState& state_;
  EntryWiring& entry_;
};

}  // namespace kelvo
