/*
 * Places frequencies and the logbook's band rows in a fixed table of ADIF band limits, and fits a
 * frequency into a text field of limited width. A row is matched by trying its name with unit
 * suffixes and checking its lower limit; the way back from an ADIF band asks that same question of
 * each row in turn. Fitting works on the decimal digits as text, not on a double, so binary
 * rounding can't alter a digit.
 */
#include "adif/adif_bands.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "platform/bytes.h"

namespace kelvo {

namespace {

struct AdifBand {
  std::string_view name;
  double lower;
  double upper;
};

// Limits are in MHz and both ends count as inside. The ranges must not overlap, as the first hit
// wins: 5m starts at 54.000001 so that 54.0 is 6m alone.
constexpr std::array<AdifBand, 33> kAdifBands = {{
    {"2190m", 0.1357, 0.1378},   {"630m", 0.472, 0.479},      {"560m", 0.501, 0.504},
    {"160m", 1.8, 2.0},          {"80m", 3.5, 4.0},           {"60m", 5.06, 5.45},
    {"40m", 7.0, 7.3},           {"30m", 10.1, 10.15},        {"20m", 14.0, 14.35},
    {"17m", 18.068, 18.168},     {"15m", 21.0, 21.45},        {"12m", 24.89, 24.99},
    {"10m", 28.0, 29.7},         {"8m", 40.0, 45.0},          {"6m", 50.0, 54.0},
    {"5m", 54.000001, 69.9},     {"4m", 70.0, 71.0},          {"2m", 144.0, 148.0},
    {"1.25m", 222.0, 225.0},     {"70cm", 420.0, 450.0},      {"33cm", 902.0, 928.0},
    {"23cm", 1240.0, 1300.0},    {"13cm", 2300.0, 2450.0},    {"9cm", 3300.0, 3500.0},
    {"6cm", 5650.0, 5925.0},     {"3cm", 10000.0, 10500.0},   {"1.25cm", 24000.0, 24250.0},
    {"6mm", 47000.0, 47200.0},   {"4mm", 75500.0, 81000.0},   {"2.5mm", 119980.0, 123000.0},
    {"2mm", 134000.0, 149000.0}, {"1mm", 241000.0, 250000.0}, {"submm", 300000.0, 7500000.0},
}};

// Limits of an ADIF band, nullptr when the name is not one (any case).
const AdifBand* FindBand(std::string_view name) {
  const std::string upper = UpperCased(std::string(name));
  for (const AdifBand& b : kAdifBands)
    if (UpperCased(std::string(b.name)) == upper) return &b;
  return nullptr;
}

}  // namespace

bool IsDecimalNumber(std::string_view text) {
  bool digit = false, point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // Refuses "" and ".", which hold no digit.
  return digit;
}

std::string_view AdifBandOfFrequency(double mhz) {
  for (const AdifBand& b : kAdifBands)
    if (mhz >= b.lower && mhz <= b.upper) return b.name;
  return {};
}

std::string AdifBandOfRow(const BandTable& bands, int row) {
  const BandRow& r = bands.Row(row);
  if (r.name.empty() || !IsDecimalNumber(r.lower)) return {};
  const double lower = std::strtod(r.lower.c_str(), nullptr);
  // The lower limit settles which unit is meant: a row "6" from 5650 finds "6m" first, but 50 to
  // 54 doesn't hold 5650, so "6cm" is taken.
  for (const char* unit : {"", "m", "cm", "mm"}) {
    const AdifBand* b = FindBand(r.name + unit);
    if (b != nullptr && lower >= b->lower && lower <= b->upper) return std::string(b->name);
  }
  return {};
}

int RowOfAdifBand(const BandTable& bands, std::string_view adifBand) {
  const std::string wanted = UpperCased(std::string(adifBand));
  // Without this an empty name would equal the empty answer of a row that has no ADIF band, and
  // that row would be returned.
  if (wanted.empty()) return 0;
  for (int row = 1; row <= kBandCount; ++row)
    if (UpperCased(AdifBandOfRow(bands, row)) == wanted) return row;
  return 0;
}

namespace {

// Trailing zeros beyond the first decimal dropped.
void DropTrailingZeros(std::string& text) {
  // `text` must hold a point or be empty. For an empty text npos + 2 wraps to 1, so nothing is
  // removed.
  const auto point = text.find('.');
  while (text.size() > point + 2 && text.back() == '0') text.pop_back();
}

// `text` (digits and a point) plus one unit of its last digit.
std::string PlusOneUnit(std::string text) {
  // Carries from the right past the point: "14.99" becomes "15.00".
  std::size_t i = text.size();
  while (i > 0) {
    --i;
    if (text[i] == '.') continue;
    if (text[i] != '9') {
      ++text[i];
      return text;
    }
    text[i] = '0';
  }
  // Every digit was a 9 and is now 0, so the text grows by one character: "9.99" gives "10.00".
  return "1" + text;
}

}  // namespace

std::optional<FrequencyFit> FitFrequency(std::string_view mhz, std::size_t width) {
  if (!IsDecimalNumber(mhz)) return std::nullopt;
  const auto point = mhz.find('.');
  std::string_view whole = mhz.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : mhz.substr(point + 1);
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  while (fraction.size() > 1 && fraction.back() == '0') fraction.remove_suffix(1);
  FrequencyFit fit;
  std::string& text = fit.full;
  text = whole.empty() ? "0" : std::string(whole);
  // Room for the point and one decimal is required, so "144" needs a width of 5. This also ensures
  // that the cut below keeps the point.
  if (text.size() + 2 > width) return std::nullopt;
  text += '.';
  text += fraction.empty() ? "0" : std::string(fraction);
  if (text.size() <= width) {
    fit.nearest = text;
    return fit;
  }
  std::string down = text.substr(0, width);
  for (std::size_t i = width; i < text.size(); ++i)
    if (text[i] != '0') fit.lost = true;
  std::string up;
  if (fit.lost) {
    // A carry may lengthen the whole part ("9.99999" is "10.00000"): the
    // zeros it adds at the end go while a decimal stays.
    up = PlusOneUnit(down);
    // At width 6 "9.99999" gives "10.0000", cut to "10.000". At width 3 "9.96" gives "10.0", which
    // can't keep its decimal, so there is no upper neighbour and "9.9" stays the nearest.
    if (up.size() > width) {
      if (up.find('.') + 2 <= width)
        up.resize(width);
      else
        up.clear();
    }
  }
  // The first digit dropped decides: "14.0745678" at width 7 has '6' there, so "14.0746" is
  // nearest and "14.0745" the other.
  const bool roundUp = !up.empty() && text[width] >= '5';
  DropTrailingZeros(down);
  DropTrailingZeros(up);
  fit.nearest = roundUp ? up : down;
  fit.other = roundUp ? down : up;
  return fit;
}

std::optional<std::string> FrequencyText(std::string_view mhz, std::size_t width, bool& cut) {
  cut = false;
  auto fit = FitFrequency(mhz, width);
  if (!fit) return std::nullopt;
  cut = fit->lost;
  return std::move(fit->nearest);
}

std::string AdifBandLower(std::string_view adifBand) {
  const AdifBand* b = FindBand(adifBand);
  if (b == nullptr) return {};
  char text[32];
  // Six decimals are just enough for 54.000001, the finest lower limit in the table; 5.06 prints
  // as "5.060000" and is then trimmed.
  std::snprintf(text, sizeof text, "%.6f", b->lower);
  std::string out = text;
  DropTrailingZeros(out);
  return out;
}

}  // namespace kelvo
