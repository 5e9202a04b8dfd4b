/*
 * Reads the text line by line, splits off the first three columns and keeps the number and name of
 * each entity. The name goes through the same shortening as in the country list, so both can be
 * matched by name.
 */
#include "tools/cty_csv.h"

#include "tools/cty_convert.h"

namespace kelvo {

std::vector<CtyCsvNumber> DxccNumbersFromCtyCsv(std::string_view text,
                                                std::vector<std::string>& problems) {
  std::vector<CtyCsvNumber> out;
  int lineNo = 0;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    std::vector<std::string_view> cols;
    for (std::size_t at = 0;;) {
      // Splitting stops after the third column, so commas further on do not matter.
      const auto comma = line.find(',', at);
      cols.push_back(line.substr(at, comma == std::string_view::npos ? line.npos : comma - at));
      if (comma == std::string_view::npos || cols.size() == 3) break;
      at = comma + 1;
    }
    int number = 0;
    bool digits = cols.size() >= 3 && !cols[2].empty();
    if (digits)
      for (char c : cols[2]) digits = digits && c >= '0' && c <= '9';
    if (digits)
      for (char c : cols[2]) number = number * 10 + (c - '0');
    // A number of 0 is refused like a missing one, and the line is reported by its position,
    // counting blank lines.
    if (!digits || number == 0 || cols[1].empty()) {
      problems.push_back("line " + std::to_string(lineNo) + ": not an entity line");
      continue;
    }
    // Checked after the number, so an unreadable line is reported even when it is starred.
    if (!cols[0].empty() && cols[0].front() == '*') continue;
    out.push_back({number, CountryNameFor(std::string(cols[1]))});
  }
  return out;
}

}  // namespace kelvo
