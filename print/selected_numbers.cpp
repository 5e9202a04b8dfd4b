/*
 * Turns the typed texts into record numbers for the selected-contacts prints.
 */
#include "print/selected_numbers.h"

#include "platform/bytes.h"

namespace kelvo::print {

std::vector<std::int32_t> ChosenContacts(const SelectedNumbers& numbers,
                                         std::int32_t nextRecordNo) {
  std::vector<std::int32_t> chosen;
  for (const std::string& text : numbers) {
    if (text.empty()) continue;
    const long n = NumericValue(text);
    // The range test runs on the long before the cast, so a kept value fits 32 bits; a number
    // typed twice stays twice.
    if (n >= 1 && n < nextRecordNo) chosen.push_back(static_cast<std::int32_t>(n));
  }
  return chosen;
}

}  // namespace kelvo::print
