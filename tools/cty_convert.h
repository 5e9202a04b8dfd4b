// Turns the entities of a cty.dat file into rows of the country list such
// that the prefix lookup of a key (the first four characters of a call)
// finds exactly the entity of the longest prefix the key starts with.
// Prefix ranges are cut so that they never overlap: a prefix keeps its keys
// minus those of its longer prefixes, in as few rows as that takes. Exact
// calls are not kept; an entity listed by exact calls only gets the row of
// its primary prefix when that fits a key and no other entity lists a
// prefix or call under it.
#pragma once

#include <string>
#include <vector>

#include "lists/country_entry.h"
#include "tools/cty_dat.h"

namespace kelvo {

struct CtyConversion {
  std::vector<CountryEntry> rows;
  std::size_t countries = 0;          // distinct countries the rows describe
  std::size_t exactCallsSkipped = 0;  // "=CALL" entries
  std::size_t otherAwardEntities = 0;
  std::vector<std::string> unseenPrefixes;     // longer than a key, or odd characters
  std::vector<std::string> duplicatePrefixes;  // later entries of a prefix already given
  // Entities of exact calls only: those given a row from their primary
  // prefix, and those that no key can reach (their primary prefix does not
  // fit a key or would take another entity's calls).
  std::vector<std::string> entitiesFromPrimaryPrefix;
  std::vector<std::string> entitiesWithoutRows;
};

CtyConversion ConvertCty(const std::vector<CtyEntity>& entities);

// The name the country list uses for an entity: at most 21 characters, the
// United States as "U.S.A." (the US states award looks for that name).
std::string CountryNameFor(const std::string& ctyName);

// A decimal text rounded to as few decimals as it takes to fit `width`.
std::string FitDecimal(const std::string& text, std::size_t width);

// A zone as two digits ("05").
std::string TwoDigitZone(const std::string& text);

}  // namespace kelvo
