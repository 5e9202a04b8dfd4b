// ADIF's band list and how the logbook's band rows and frequencies meet it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "setup/band_mode_tables.h"

namespace kelvo {

// ADIF's name of the band whose limits hold `mhz`, empty when none does.
std::string_view AdifBandOfFrequency(double mhz);

// The ADIF band of logbook band row 1..13: the row's name as it stands or
// with "m", "cm" or "mm" appended (first match), provided that ADIF band
// holds the row's lower limit. Rows whose limits are not numbers (the
// satellite rows) have none. Empty when none fits.
std::string AdifBandOfRow(const BandTable& bands, int row);

// The band row 1..13 whose ADIF band is `adifBand` (any case), 0 for none.
int RowOfAdifBand(const BandTable& bands, std::string_view adifBand);

// A decimal number as ADIF writes it ("14.025", "7", ".5"): digits with at
// most one point, at least one digit. No sign, no exponent.
bool IsDecimalNumber(std::string_view text);

// What the frequency field of a contact keeps of an ADIF frequency in MHz:
// leading zeros dropped, at least one decimal ("14" becomes "14.0", so the
// text matches its band the way a typed frequency does), trailing zeros
// beyond the first decimal dropped, and then cut to `width` characters.
// `cut` tells whether a non-zero digit was lost. nullopt when the text is not
// a decimal number or its whole part alone does not fit.
// Rounded to the nearest (half up), not cut: "14.0745678" is "14.0746".
std::optional<std::string> FrequencyText(std::string_view mhz, std::size_t width, bool& cut);

// The texts of width `width` on either side of an ADIF frequency, for
// choosing the one on the frequency's side of a band edge.
struct FrequencyFit {
  std::string full;     // the whole number, as FrequencyText writes it without a width
  std::string nearest;  // rounded half up
  std::string other;    // the neighbour on the other side; empty when none or the same
  bool lost = false;    // a non-zero digit did not fit
};
std::optional<FrequencyFit> FitFrequency(std::string_view mhz, std::size_t width);

// ADIF's lower limit of a band ("5.06" for 60m) as a decimal text, empty
// when the name is no ADIF band.
std::string AdifBandLower(std::string_view adifBand);

}  // namespace kelvo
