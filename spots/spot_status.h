// What a spot is to the open logbook: its country by prefix, its band and
// mode, and whether working it would add to the award statistics.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lists/country_list.h"
#include "setup/band_mode_tables.h"
#include "spots/spot_line.h"
#include "spots/spot_mode.h"
#include "summary/log_summary.h"

namespace kelvo {

// In the order they are tested. "Here" is the spot's band and mode, the
// place one counter of the statistics stands for.
enum class SpotStatus {
  NewCountry,    // the country has no worked contact at all
  NewBand,       // worked, but on no mode of this band
  NewMode,       // worked on this band, but not in this mode on it
  NotConfirmed,  // worked here, never confirmed here
  Worked,        // worked and confirmed here: nothing to gain
  Unknown,       // the country, or a worked country's band or mode, is not known
};

// The status as shown: "NEW COUNTRY", "NEW BAND", "NEW MODE", "NOT CFM",
// "worked", and nothing for Unknown.
std::string_view StatusText(SpotStatus status);

// The four statuses an award chaser wants to see.
inline bool IsNeeded(SpotStatus s) {
  return s == SpotStatus::NewCountry || s == SpotStatus::NewBand || s == SpotStatus::NewMode ||
         s == SpotStatus::NotConfirmed;
}

// The colour (a text attribute on black) a spot of this status is drawn in,
// in the terminal and the spot window: NEW COUNTRY light red, NEW BAND
// yellow, NEW MODE light magenta, NOT CFM light green; the others the
// terminal's light grey. The views take these from the palette's spot
// roles (spots/views: SpotRole); this stays for code without a palette.
std::uint8_t StatusAttr(SpotStatus status);

// What the classification reads; all owned by the caller. The statistics
// are those of the open logbook, or a copy of them while it is closed.
struct SpotContext {
  const CountryList& countries;
  const BandTable& bands;
  const ModeTable& modes;
  const LogSummary& summary;
};

inline constexpr std::string_view kUnknownCountry = "unknown";

struct ClassifiedSpot {
  SpotLine line;
  std::string country;  // kUnknownCountry when no prefix range holds the call
  bool countryKnown = false;
  int band = 0;  // 1..13 of the logbook's band table, 0 for none
  SpotMode mode;
  int logbookMode = 0;  // 1..6, 0 when the logbook has no such mode
  SpotStatus status = SpotStatus::Unknown;
};

// The country of a call by prefix, without asking anyone: the range that
// holds the call's lookup key, the narrowest one when several do (the
// first of them in list order on a tie). Empty when none does.
std::string SpotCountry(const CountryList& countries, std::string_view call);

// The status of a worked or never worked country `name` on band 1..13 (0
// none) and logbook mode 1..6 (0 none), from the counters as they are now.
SpotStatus StatusAgainst(const LogSummary& summary, std::string_view name, int band, int mode);

ClassifiedSpot ClassifySpot(const SpotLine& line, const SpotContext& context);

// The terminal's note of the latest needed spot: status, frequency in kHz,
// call and country ("NEW COUNTRY  14025.0  JA1ABC  Japan").
std::string SpotNoteText(const ClassifiedSpot& spot);

// The mode a new contact from the spot is given: the logbook's name of the
// spot's mode, else the spot's own name (which the mode check then
// reports), cut to the field's four characters; empty when the spot has no
// mode.
std::string SpotModeField(const ClassifiedSpot& spot, const ModeTable& modes);

// A copy of the worked countries of `summary`, to classify against while
// the logbook is closed (the zones are not copied: spots do not read them).
LogSummary CopyCountryCounts(const LogSummary& summary);

}  // namespace kelvo
