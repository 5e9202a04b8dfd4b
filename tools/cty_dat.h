// Reader of the widely shared text file of DX entities and their call-sign
// prefixes. Each entity is a line
//   Name: CQ: ITU: Continent: Lat: Lon: UTC offset: Primary prefix:
// (longitude positive west) followed by its prefixes separated by commas
// and ended by ";". A prefix may carry overrides (cq) [itu] <lat/lon>
// {continent} ~utc~; "=CALL" is one exact call; a primary prefix (or name)
// marked "*" belongs to another award list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

struct CtyPrefix {
  std::string text;
  bool exactCall = false;
  std::optional<std::string> cqZone, ituZone, continent, latitude, longitude;
};

struct CtyEntity {
  std::string name;
  std::string cqZone, ituZone, continent, latitude, longitude, utcOffset;
  std::string primaryPrefix;  // without its "*"
  bool otherAwardList = false;
  std::vector<CtyPrefix> prefixes;
};

struct CtyFile {
  std::vector<CtyEntity> entities;
  std::vector<std::string> problems;  // lines that could not be read, with their numbers
};

CtyFile ParseCtyDat(std::string_view text);

}  // namespace kelvo
