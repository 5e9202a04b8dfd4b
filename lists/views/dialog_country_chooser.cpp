#include "lists/views/dialog_country_chooser.h"

#include "lists/views/new_country_dialog.h"

namespace kelvo::lists_views {

std::size_t DialogCountryChooser::ChooseCountry(const CountryCandidates& candidates) {
  return lists_views::ChooseCountry(context_.app, candidates, select_);
}

bool DialogCountryChooser::AddCountry(const std::string& key, CountryEntry& slot) {
  return OpenAddCountryDialog(context_, key, slot);
}

bool CountingCountryChooser::AddCountry(const std::string& key, CountryEntry& slot) {
  // The slot keeps the dialog's prefill, as when it is left with Esc.
  if (skipAll_) return false;
  const NewCountryAnswer answer = AskNewCountryOrSkipAll(context_, key, slot);
  skipAll_ = answer == NewCountryAnswer::SkipAll;
  return answer == NewCountryAnswer::Added;
}

}  // namespace kelvo::lists_views
