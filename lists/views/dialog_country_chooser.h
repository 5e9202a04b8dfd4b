// How the program's lookups ask the operator: the Country Select dialog
// when several countries match, the New Country dialog when none does.
#pragma once

#include "lists/country_lookup.h"
#include "lists/views/country_dialog_context.h"
#include "lists/views/country_select_dialog.h"

namespace kelvo::lists_views {

class DialogCountryChooser : public CountryChooser {
 public:
  explicit DialogCountryChooser(CountryDialogContext& context) : context_(context) {}
  std::size_t ChooseCountry(const CountryCandidates& candidates) override;
  bool AddCountry(const std::string& key, CountryEntry& slot) override;

 private:
  CountryDialogContext& context_;
  // The selection lasts from one Country Select dialog to the next.
  CountrySelectState select_;
};

}  // namespace kelvo::lists_views
