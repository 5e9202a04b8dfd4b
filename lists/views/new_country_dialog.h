// The New Country dialog, which adds a country with one prefix range to the
// country list and rewrites the list's file; opened from the Options menu
// or by a prefix lookup that found nothing.
#pragma once

#include <string_view>

#include "lists/country_entry.h"
#include "lists/country_lookup.h"
#include "lists/views/country_dialog_context.h"
#include "registry/commands.h"
#include "tui/dialog.h"

namespace kelvo::lists_views {

// The data record is one 68-byte country row, field for field in the order
// of the input lines. Opened by a whole-logbook count (the rebuild) it
// offers a third button, "S~k~ip All", which ends it with cmNo: the operator
// wants no more questions about calls in no range for the rest of the count.
class NewCountryDialog : public tui::Dialog {
 public:
  explicit NewCountryDialog(CountryDialogContext& context, bool offerSkipAll = false);
  void HandleEvent(tui::Event& event) override;

  // True once a country was added; it is then the checked entry.
  bool Added() const { return added_; }
  const CountryEntry& AddedEntry() const { return entry_; }

 private:
  void AddAndSave();

  CountryDialogContext& context_;
  CountryEntry entry_;
  bool added_ = false;
};

// Runs the check on the entry (putting its prefixes in order and padding
// them); on failure shows the "ERROR!" message listing every field. Sets
// `found` when the check passes.
bool CheckNewCountry(tui::Application& app, CountryEntry& entry, bool& found);

// Prefills `slot` from the lookup key (see PrefillNewCountry) and runs the
// dialog on it. Returns true when the operator added a country; the slot
// then holds the added country, so the lookup's result is that country.
bool OpenAddCountryDialog(CountryDialogContext& context, std::string_view key, CountryEntry& slot);

// The same with "S~k~ip All" offered.
enum class NewCountryAnswer { Added, Escaped, SkipAll };
NewCountryAnswer AskNewCountryOrSkipAll(CountryDialogContext& context, std::string_view key,
                                        CountryEntry& slot);

// The "Add DXCC Country" command: the dialog prefilled from an empty key,
// on the current-country record of the lookup state, whose found flag
// tells whether a country was added.
void AddCountryCommand(CountryDialogContext& context, CountryLookupState& state);

}  // namespace kelvo::lists_views
