/*
 * Parses the number list into two hash maps, one for each direction of lookup. LoadDxccNumbers
 * cuts the file at its newlines and hands the lines to AddLine, which silently drops malformed
 * ones. Names are matched exactly, including case.
 */
#include "adif/dxcc_numbers.h"

#include "platform/files.h"

namespace kelvo {

void DxccNumbers::AddLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const auto tab = line.find('\t');
  if (tab == std::string_view::npos || tab == 0 || tab + 1 >= line.size()) return;
  int number = 0;
  for (char c : line.substr(0, tab)) {
    // Testing the limit before multiplying keeps number at or below 1000009, so it cannot
    // overflow.
    if (c < '0' || c > '9' || number > 100000) return;
    number = number * 10 + (c - '0');
  }
  if (number == 0) return;
  std::string name(line.substr(tab + 1));
  byName_.emplace(name, number);
  // A second name for a known number still enters byName_, while NameOf keeps giving the first.
  byNumber_.emplace(number, std::move(name));
}

int DxccNumbers::NumberOf(std::string_view country) const {
  auto it = byName_.find(std::string(country));
  return it == byName_.end() ? 0 : it->second;
}

std::string DxccNumbers::NameOf(int number) const {
  auto it = byNumber_.find(number);
  return it == byNumber_.end() ? std::string() : it->second;
}

DxccNumbers LoadDxccNumbers(const std::string& dir) {
  DxccNumbers numbers;
  auto bytes = ReadWholeFile(ResolvePath(dir, kDxccNumbersFile));
  if (!bytes) return numbers;
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  while (!text.empty()) {
    const auto nl = text.find('\n');
    numbers.AddLine(text.substr(0, nl));
    // The last line may lack its newline.
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return numbers;
}

}  // namespace kelvo
