// The lines a DX cluster sends the terminal, as the spot list and the
// terminal's marks take them: the input is the lines ("\n" apart), then the
// country list the spots are classified against. The list keeps exactly
// the lines that are spots; a spot holds what its line promises (a call
// that can be logged, a frequency above zero with a Freq text that fits the
// field, a real time, text without control bytes and no longer than the
// line) and its band and mode are ones of the logbook's tables or none.
#include <cstdint>

#include "lists/country_list.h"
#include "setup/band_mode_tables.h"
#include "spots/spot_line.h"
#include "spots/spot_list.h"
#include "spots/spot_mode.h"
#include "spots/spot_status.h"
#include "summary/log_summary.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::Pieces in(data, size);
  const std::string text = in.NextText();
  const CountryList countries = DecodeCountryList(in.Next());
  BandTable bands;
  ModeTable modes;
  SetDefaultBands(bands);
  SetDefaultModes(modes);
  LogSummary summary;
  const SpotContext context{countries, bands, modes, summary};
  SpotList list(8);
  for (const std::string& line : fuzz::Lines(text)) {
    const bool kept = list.AddLine(line, 0);
    const std::optional<SpotLine> spot = ParseSpotLine(line);
    fuzz::Check(kept == spot.has_value());
    if (!spot) continue;
    fuzz::Check(line.size() <= kMaxSpotLine);
    fuzz::Check(spot->call.size() >= 3 && spot->call.size() <= 13 && spot->hz > 0);
    fuzz::Check(spot->timeUtc <= 2359 && spot->comment.size() <= line.size());
    for (char c : spot->call + spot->comment)
      fuzz::Check(static_cast<unsigned char>(c) >= 0x20 || c == '\t');
    fuzz::Check(SpotMhzText(spot->hz).size() <= 7);
    ModeOfSpot(spot->comment, spot->hz);
    const ClassifiedSpot classified = ClassifySpot(*spot, context);
    fuzz::Check(classified.band >= 0 && classified.band <= 13);
    fuzz::Check(classified.logbookMode >= 0 && classified.logbookMode <= 6);
    SpotNoteText(classified);
    // The next spots of this country are classified against a worked one.
    summary.FindOrAddCountryCounts(classified.country, "").counts.At(1, 5).worked = 1;
  }
  fuzz::Check(list.Newest().size() <= 8);
  return 0;
}
