// The thirteen bands and six modes of the open logbook. They live in the
// header of each logbook; opening one replaces these tables with its copy.
#pragma once

#include <array>
#include <string>

namespace kelvo {

constexpr int kBandCount = 13;
constexpr int kModeCount = 6;

struct BandRow {
  std::string name;   // cut to BandNameWidth(row) whenever stored
  std::string lower;  // ShortStr[7], MHz as text (or a satellite letter)
  std::string upper;  // ShortStr[7]

  bool operator==(const BandRow&) const = default;
};

// Rows are indexed 1..13 through Row(); index 0 is not used.
struct BandTable {
  std::array<BandRow, kBandCount> rows;
  BandRow& Row(int band) { return rows[static_cast<std::size_t>(band - 1)]; }
  const BandRow& Row(int band) const { return rows[static_cast<std::size_t>(band - 1)]; }
  // Stores a band name cut to the width of that row's name field.
  void SetName(int band, const std::string& name);

  bool operator==(const BandTable&) const = default;
};

// Width of the name field of band row 1..13: 3, eight rows of 2, 1, then 3.
int BandNameWidth(int band);

struct ModeTable {
  std::array<std::string, kModeCount> names;  // each ShortStr[4]
  std::string& Name(int mode) { return names[static_cast<std::size_t>(mode - 1)]; }
  const std::string& Name(int mode) const { return names[static_cast<std::size_t>(mode - 1)]; }

  bool operator==(const ModeTable&) const = default;
};

void SetDefaultBands(BandTable& bands);
void SetDefaultModes(ModeTable& modes);

// The selector lists: 14 band entries (ShortStr[3], the names then "All")
// and 7 mode entries (ShortStr[4], the names then "Mix"), indexed from 1.
struct NameLists {
  std::array<std::string, kBandCount + 1> bands;
  std::array<std::string, kModeCount + 1> modes;
  const std::string& Band(int i) const { return bands[static_cast<std::size_t>(i - 1)]; }
  const std::string& Mode(int i) const { return modes[static_cast<std::size_t>(i - 1)]; }
};

void BuildBandNameList(const BandTable& bands, NameLists& lists);
void BuildModeNameList(const ModeTable& modes, NameLists& lists);

}  // namespace kelvo
