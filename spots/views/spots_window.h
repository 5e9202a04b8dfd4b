// The "DX Spots" window: the last spots of the cluster, newest first, each
// with its frequency, call, country, band, mode, status and age, drawn in
// its status's colour. It follows the spots that arrive while it is open
// (the terminal's reader goes on collecting while the operator has jumped
// off) and classifies them against the statistics as they are now, so a
// contact just logged shows at once. "~N~eeded" shows only the spots worth
// working, "~A~ll" every spot; Enter, a double click or "~L~og" opens the
// record edit dialog on a new contact from the spot.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "spots/spot_list.h"
#include "spots/spot_status.h"
#include "tui/application.h"
#include "tui/dialog.h"
#include "tui/list_viewer.h"

namespace kelvo::spots_views {

struct SpotsWindowContext {
  const SpotList& spots;
  SpotContext classify;
  // Seconds on the clock the list's spots were stamped with.
  std::function<std::int64_t()> now;
  // Logs a spot: the record edit dialog on a new contact from it.
  std::function<void(const ClassifiedSpot&)> logSpot;
  // "Needed only", kept from one opening to the next.
  bool& neededOnly;
  // What the operator is to know about the line the spots come from (lost,
  // connecting again), shown in the title; empty while all is well. None
  // when unset.
  std::function<std::string()> lineState = nullptr;
};

// One spot a row, in its status's colour; the focused row inverted.
class SpotRows : public tui::ListViewer {
 public:
  explicit SpotRows(const tui::Rect& bounds);
  // The spots with the text of each row.
  void SetSpots(std::vector<ClassifiedSpot> spots, std::vector<std::string> texts, bool neededOnly);
  const std::vector<ClassifiedSpot>& Spots() const { return spots_; }

  std::string GetText(int item, int maxLen) const override;
  void Draw(tui::Canvas& canvas) override;

 private:
  std::vector<ClassifiedSpot> spots_;
  std::vector<std::string> texts_;
  bool neededOnly_ = false;
};

class SpotsWindow : public tui::Dialog {
 public:
  explicit SpotsWindow(SpotsWindowContext& context);

  // Takes in what arrived (and how old everything is) when either changed
  // since the last look.
  void Update();
  SpotRows& Rows() { return *rows_; }

  void HandleEvent(tui::Event& event) override;

 private:
  void Reload();
  void LogFocused();
  void ShowTitle();

  SpotsWindowContext& context_;
  std::string lineState_;
  SpotRows* rows_;
  std::uint64_t generation_ = 0;
  std::int64_t shownAt_ = -1;
};

// The palette role of a spot of this status (SpotText for one of no
// interest), and its colour outside any window (the running terminal).
tui::Role SpotRole(SpotStatus status);
std::uint8_t SpotColour(SpotStatus status);

// The header over the rows, and one row's text.
std::string SpotHeaderText();
std::string SpotRowText(const ClassifiedSpot& spot, const BandTable& bands, const std::string& age);

// Runs the window modally until Escape.
void RunSpotsWindow(tui::Application& app, SpotsWindowContext& context);

}  // namespace kelvo::spots_views
