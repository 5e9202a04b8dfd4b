// Reader of the comma-separated form of the DX entity list that sits beside
// cty.dat: "prefix,name,DXCC number,continent,CQ,ITU,lat,lon,UTC,prefixes;"
// per entity, a "*" before the prefix marking an entity of another award
// list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

struct CtyCsvNumber {
  int number = 0;
  std::string name;  // as the country list names the entity
};

// The entities' DXCC numbers under the names the country list gives them
// (those of other award lists are left out, as the country list leaves
// them out). Lines that cannot be read are listed in `problems`.
std::vector<CtyCsvNumber> DxccNumbersFromCtyCsv(std::string_view text,
                                                std::vector<std::string>& problems);

}  // namespace kelvo
