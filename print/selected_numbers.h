// The nine record-number texts of the number selection that the log, card
// and label prints share, and the contacts they name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::print {

constexpr std::size_t kSelectedNumberCount = 9;
constexpr std::size_t kSelectedNumberWidth = 6;

using SelectedNumbers = std::array<std::string, kSelectedNumberCount>;

// The numbers of the non-empty fields in order whose value n satisfies
// 1 <= n < nextRecordNo; a text that is not a number counts as 0 and is
// skipped, and so is any number outside the logbook.
std::vector<std::int32_t> ChosenContacts(const SelectedNumbers& numbers, std::int32_t nextRecordNo);

}  // namespace kelvo::print
