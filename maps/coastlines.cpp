/*
 * Reads shorelines from a netCDF file and turns them into lines of geographic points.
 * LoadCoastlines opens the file through NetcdfFile, copies the counts and arrays into a
 * BinnedCoast and hands that to DecodeBinnedCoast, which needs no file and walks from bins to
 * segments to points. A file that cannot be opened or lacks a variable gives an error text, while
 * inconsistent indices in a readable file cost only the lines concerned or those after them.
 */
#include "maps/coastlines.h"

#include <netcdf.h>

#include <algorithm>
#include <cstdint>

namespace kelvo::maps {

namespace {

// A segment's info word holds its level in bits 6 to 8 and its point count from bit 9 up: 5184 is
// 10 points at level 1. The six lowest bits are not used here.
constexpr int kLevelShift = 6;
// More values than the full-resolution file holds: no such file.
constexpr std::size_t kMostValues = std::size_t{1} << 26;
constexpr int kPointsShift = 9;

// Owns the open netCDF handle for its lifetime. Copying is ruled out because two owners would
// close the same id twice.
class NetcdfFile {
 public:
  explicit NetcdfFile(const std::string& path) {
    status_ = nc_open(path.c_str(), NC_NOWRITE, &id_);
  }
  ~NetcdfFile() {
    if (status_ == NC_NOERR) nc_close(id_);
  }
  NetcdfFile(const NetcdfFile&) = delete;
  NetcdfFile& operator=(const NetcdfFile&) = delete;

  bool Ok() const { return status_ == NC_NOERR; }
  // Explains a failed open only; Scalar and Array report failure by their result and leave the
  // status unchanged.
  std::string Reason() const { return nc_strerror(status_); }

  bool Scalar(const char* name, int& value) {
    int var = 0;
    return nc_inq_varid(id_, name, &var) == NC_NOERR &&
           nc_get_var_int(id_, var, &value) == NC_NOERR;
  }

  // The whole one-dimensional variable `name`.
  template <typename T>
  bool Array(const char* name, std::vector<T>& out) {
    int var = 0;
    if (nc_inq_varid(id_, name, &var) != NC_NOERR) return false;
    int dims = 0;
    int dim = 0;
    std::size_t length = 0;
    // The number of dimensions is checked first because nc_inq_vardimid writes one id for each,
    // and dim has room for one. The length is checked before the resize so that an absurd value
    // does not claim the memory.
    if (nc_inq_varndims(id_, var, &dims) != NC_NOERR || dims != 1 ||
        nc_inq_vardimid(id_, var, &dim) != NC_NOERR ||
        nc_inq_dimlen(id_, dim, &length) != NC_NOERR || length > kMostValues)
      return false;
    out.resize(length);
    if (length == 0) return true;
    // Serves signed and unsigned 16-bit vectors alike. The bits are kept, so a stored short of -1
    // reads as 65535 in dx or dy.
    if constexpr (sizeof(T) == 2)
      return nc_get_var_short(id_, var, reinterpret_cast<short*>(out.data())) == NC_NOERR;
    else
      return nc_get_var_int(id_, var, out.data()) == NC_NOERR;
  }

 private:
  int id_ = -1;
  int status_ = NC_NOERR;
};

}  // namespace

std::string CrudeCoastFile() { return KELVO_GSHHG_DIR "/binned_GSHHS_c.nc"; }
std::string LowCoastFile() { return KELVO_GSHHG_DIR "/binned_GSHHS_l.nc"; }

Coastlines DecodeBinnedCoast(const BinnedCoast& file) {
  Coastlines coast;
  if (file.binMinutes <= 0 || file.binsAcross <= 0) return coast;
  const auto size = [](const auto& v) { return static_cast<long>(v.size()); };
  // The smallest of the declared count and the array lengths is the limit, so each index below it
  // is valid in every array concerned.
  const long bins =
      std::min({static_cast<long>(file.bins), size(file.firstSegment), size(file.segmentCount)});
  const long segments =
      std::min({static_cast<long>(file.segments), size(file.segmentInfo), size(file.firstPoint)});
  const long points = std::min({static_cast<long>(file.points), size(file.dx), size(file.dy)});
  const double binDegrees = file.binMinutes / 60.0;
  // Offset 65535 is the full width of a bin, so a point on an edge comes out the same from the
  // bins on both sides, up to rounding.
  const double step = binDegrees / 65535.0;
  long decoded = 0;  // points
  for (long b = 0; b < bins; ++b) {
    const double west = static_cast<double>(b % file.binsAcross) * binDegrees;
    // Bins run eastwards from longitude 0, in rows from the north pole down. With 20-degree bins,
    // 18 across, bin 19 has its corner at 20 east, 50 north.
    const double south = 90.0 - static_cast<double>(b / file.binsAcross + 1) * binDegrees;
    const auto at = static_cast<std::size_t>(b);
    for (long k = 0; k < file.segmentCount[at]; ++k) {
      const long s = static_cast<long>(file.firstSegment[at]) + k;
      if (s < 0 || s >= segments) continue;
      const int info = file.segmentInfo[static_cast<std::size_t>(s)];
      const int level = (info >> kLevelShift) & 7;
      // Shifted as unsigned, since a set top bit would otherwise make the count negative.
      const long count = static_cast<long>(static_cast<unsigned>(info) >> kPointsShift);
      const long first = file.firstPoint[static_cast<std::size_t>(s)];
      // Comparing with points - first avoids a sum past the end, and also rejects a first point
      // beyond the last one.
      if (level < 1 || level > 2 || first < 0 || count < 2 || count > points - first) continue;
      // Each point belongs to one segment of one bin: a file whose bins
      // share segments would otherwise decode without end.
      if (count > points - decoded) return coast;
      decoded += count;
      std::vector<GeoPoint> line;
      line.reserve(static_cast<std::size_t>(count));
      for (long p = first; p < first + count; ++p) {
        const double east = west + file.dx[static_cast<std::size_t>(p)] * step;
        const double north = south + file.dy[static_cast<std::size_t>(p)] * step;
        // Turns 0 to 360 east into west-positive degrees: 200 east becomes 160, and 20 east
        // becomes -20.
        line.push_back({north, east > 180 ? 360 - east : -east});
      }
      coast.lines.push_back(std::move(line));
    }
  }
  return coast;
}

CoastlineResult LoadCoastlines(const std::string& path) {
  CoastlineResult result;
  NetcdfFile file(path);
  if (!file.Ok()) {
    result.error = path + ": " + file.Reason();
    return result;
  }
  BinnedCoast binned;
  // The chain stops at the first variable that fails, and the half-filled structure is then
  // dropped without being decoded.
  if (!file.Scalar("Bin_size_in_minutes", binned.binMinutes) ||
      !file.Scalar("N_bins_in_360_longitude_range", binned.binsAcross) ||
      !file.Scalar("N_bins_in_file", binned.bins) ||
      !file.Scalar("N_segments_in_file", binned.segments) ||
      !file.Scalar("N_points_in_file", binned.points) ||
      !file.Array("Id_of_first_segment_in_a_bin", binned.firstSegment) ||
      !file.Array("N_segments_in_a_bin", binned.segmentCount) ||
      !file.Array("Embedded_npts_levels_exit_entry_for_a_segment", binned.segmentInfo) ||
      !file.Array("Id_of_first_point_in_a_segment", binned.firstPoint) ||
      !file.Array("Relative_longitude_from_SW_corner_of_bin", binned.dx) ||
      !file.Array("Relative_latitude_from_SW_corner_of_bin", binned.dy)) {
    result.error = path + ": not a binned coastline file";
    return result;
  }
  result.coast = DecodeBinnedCoast(binned);
  return result;
}

}  // namespace kelvo::maps
