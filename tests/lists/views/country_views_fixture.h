// Shared by the country view tests: a program directory with a country
// list file, and the screen places of the dialogs.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lists/country_list.h"
#include "tests/support/temp_dir.h"

namespace kelvo::lists_views {

inline CountryEntry CountryRow(std::string from, std::string to, std::string name,
                               std::string cq = "14", std::string itu = "28") {
  return {from, to, name, "", "EU", itu, cq, "51.5", "0.1"};
}

inline std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rows of a country list file, decoded.
inline std::vector<CountryEntry> FileRows(const std::string& path) {
  std::vector<std::uint8_t> bytes = FileBytes(path);
  std::vector<CountryEntry> rows;
  for (std::size_t off = 0; off + kCountryEntrySize <= bytes.size(); off += kCountryEntrySize)
    rows.push_back(DecodeCountryEntry(ConstByteSpan(bytes).subspan(off, kCountryEntrySize)));
  return rows;
}

}  // namespace kelvo::lists_views
