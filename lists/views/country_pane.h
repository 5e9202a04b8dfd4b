// The entry dialog's country pane: it holds the candidates of the last
// prefix lookup and shows the current country, its zones, and the bearing
// and distance to it from the operator's own position.
#pragma once

#include <string>

#include "geo/great_circle.h"
#include "lists/country_lookup.h"
#include "setup/setup_data.h"
#include "tui/view.h"

namespace kelvo::lists_views {

// 29 x 3 cells; the entry dialog puts it at columns 50..79, rows 15..18.
class CountryPane : public tui::View {
 public:
  // The lookup state, the setup and the great-circle record are the
  // program's and outlive the pane.
  CountryPane(const tui::Rect& bounds, const CountryLookupState& lookup, const SetupData& setup,
              GreatCircleData& greatCircle);

  CountryCandidates& Candidates() { return candidates_; }
  const CountryCandidates& Candidates() const { return candidates_; }
  // Every slot holds no country; count 1.
  void ResetCandidates() { candidates_.Reset(); }

  // Drawing the third line puts the own position into point 1 and the
  // country's into point 2 of the great-circle record (names untouched)
  // and computes the distance and bearings there, so the next "Bearing
  // and Grid" dialog opens on them.
  void Draw(tui::Canvas& canvas) override;

  // The contact's own grid square, which takes the country's place as
  // point 2 while it is a locator; empty for none.
  void SetGrid(std::string grid) { grid_ = std::move(grid); }

 private:
  const CountryLookupState& lookup_;
  const SetupData& setup_;
  GreatCircleData& greatCircle_;
  CountryCandidates candidates_;
  std::string grid_;
};

}  // namespace kelvo::lists_views
