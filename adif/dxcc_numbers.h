// The DXCC entity numbers of the countries of the country list, read from
// "DXCCNUM.LST" in the program directory: one line per country, the number,
// a tab, and the country's name as the country list writes it. The build
// makes the file from the entity list beside the shipped country list.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace kelvo {

inline constexpr const char* kDxccNumbersFile = "DXCCNUM.LST";

class DxccNumbers {
 public:
  // Adds one "NUMBER<TAB>NAME" line; other lines are ignored. The first
  // line of a name or a number wins.
  void AddLine(std::string_view line);
  // 0 when the country has no number here.
  int NumberOf(std::string_view country) const;
  // Empty when the number is not here.
  std::string NameOf(int number) const;
  bool Empty() const { return byName_.empty(); }

 private:
  std::unordered_map<std::string, int> byName_;
  std::unordered_map<int, std::string> byNumber_;
};

// Reads dir + "DXCCNUM.LST" (dir empty or ending in "/"); a missing file
// gives an empty table (no numbers are then written or read).
DxccNumbers LoadDxccNumbers(const std::string& dir);

}  // namespace kelvo
