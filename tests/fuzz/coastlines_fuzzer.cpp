// The shores decoded from the variables of a binned coastline file, whatever
// they hold: five counts (bin size, bins across, bins, segments, points),
// then the six arrays as pieces of little-endian values. Nothing is read
// outside an array, every line has at least two points, all lines together
// no more than the file's points, and every coordinate is a number.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "maps/coastlines.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

template <typename T>
std::vector<T> Values(const std::vector<std::uint8_t>& bytes) {
  std::vector<T> out(bytes.size() / sizeof(T));
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::uint32_t v = 0;
    for (std::size_t b = 0; b < sizeof(T); ++b)
      v |= static_cast<std::uint32_t>(bytes[i * sizeof(T) + b]) << (8 * b);
    out[i] = static_cast<T>(v);
  }
  return out;
}

int Count(kelvo::fuzz::Pieces& in) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in.Byte()) << (8 * i);
  return static_cast<int>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::Pieces in(data, size);
  maps::BinnedCoast file;
  file.binMinutes = Count(in);
  file.binsAcross = Count(in);
  file.bins = Count(in);
  file.segments = Count(in);
  file.points = Count(in);
  file.firstSegment = Values<int>(in.Next());
  file.segmentCount = Values<std::int16_t>(in.Next());
  file.segmentInfo = Values<int>(in.Next());
  file.firstPoint = Values<int>(in.Next());
  file.dx = Values<std::uint16_t>(in.Next());
  file.dy = Values<std::uint16_t>(in.Next());
  const maps::Coastlines coast = maps::DecodeBinnedCoast(file);
  long total = 0;
  for (const auto& line : coast.lines) {
    total += static_cast<long>(line.size());
    fuzz::Check(line.size() >= 2);
    fuzz::Check(static_cast<long>(line.size()) <= file.points);
    fuzz::Check(line.size() <= file.dx.size() && line.size() <= file.dy.size());
    for (const maps::GeoPoint& p : line)
      fuzz::Check(std::isfinite(p.latitude) && std::isfinite(p.longitudeWest));
  }
  fuzz::Check(total <= std::max(0, file.points));
  return 0;
}
