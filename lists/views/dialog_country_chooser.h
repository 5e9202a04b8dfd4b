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

// The chooser of a count over the whole logbook (the rebuild): Country
// Select as above, and a New Country dialog that offers "S~k~ip All"; once
// that is pressed, no further call in no range is asked about while this
// chooser lives (each counts as after Esc).
class CountingCountryChooser : public CountryChooser {
 public:
  CountingCountryChooser(CountryChooser& choose, CountryDialogContext& context)
      : choose_(choose), context_(context) {}
  std::size_t ChooseCountry(const CountryCandidates& candidates) override {
    return choose_.ChooseCountry(candidates);
  }
  bool AddCountry(const std::string& key, CountryEntry& slot) override;
  bool SkippingAll() const { return skipAll_; }

 private:
  CountryChooser& choose_;
  CountryDialogContext& context_;
  bool skipAll_ = false;
};

}  // namespace kelvo::lists_views
