// The Country Select dialog: the operator chooses one of up to eight
// countries that match a prefix.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lists/country_lookup.h"
#include "tui/application.h"

namespace kelvo::lists_views {

// The radio button chosen last, which the next dialog starts on (0-based).
struct CountrySelectState {
  std::uint16_t selection = 0;
};

// The label of a candidate's radio button: name, continent, CQ zone and ITU
// zone, one blank between them.
std::string CandidateLabel(const CountryEntry& slot);

// Shows the dialog until the operator chooses a slot that holds a real
// candidate or cancels; the selection is read whatever button ended it.
// Returns the chosen slot, 1..8 (after Escape: the one selected then, which
// may lie beyond the candidates).
std::size_t ChooseCountry(tui::Application& app, const CountryCandidates& candidates,
                          CountrySelectState& state);

}  // namespace kelvo::lists_views
