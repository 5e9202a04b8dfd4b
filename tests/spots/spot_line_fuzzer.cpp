// libFuzzer entry: any bytes as one received line. A line that parses must
// hold what a spot holds.
#include <cstdint>
#include <cstdlib>

#include "spots/spot_line.h"
#include "spots/spot_mode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  std::optional<kelvo::SpotLine> spot = kelvo::ParseSpotLine(line);
  if (!spot) return 0;
  if (size > kelvo::kMaxSpotLine || spot->hz <= 0 || spot->call.size() < 3 ||
      spot->call.size() > 13 || spot->timeUtc > 2359 || spot->comment.size() > size)
    std::abort();
  for (char c : spot->call + spot->comment)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') std::abort();
  if (kelvo::SpotMhzText(spot->hz).size() > 7) std::abort();
  kelvo::ModeOfSpot(spot->comment, spot->hz);
  return 0;
}
