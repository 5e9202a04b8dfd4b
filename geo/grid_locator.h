// The centre of a grid square (Maidenhead locator) of 2, 4, 6 or 8
// characters, as the great-circle record takes a point: decimal-degree
// texts, latitude north positive, longitude WEST positive.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

struct GridPoint {
  std::string latitude;   // at most 5 characters ("-33.9")
  std::string longitude;  // at most 6 characters ("-151.2")
};

// Nullopt for a text that is no locator ("JO62", "jo62qm", "FN31pr17" are).
std::optional<GridPoint> GridSquareCentre(std::string_view grid);

}  // namespace kelvo
