#include "maps/coastlines.h"

#include <netcdf.h>

#include <cstdint>

namespace kelvo::maps {

namespace {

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
  std::string Reason() const { return nc_strerror(status_); }

  bool Scalar(const char* name, int& value) {
    int var = 0;
    return nc_inq_varid(id_, name, &var) == NC_NOERR &&
           nc_get_var_int(id_, var, &value) == NC_NOERR;
  }

  // The whole one-dimensional variable `name`, `count` values.
  template <typename T>
  bool Array(const char* name, std::size_t count, std::vector<T>& out) {
    int var = 0;
    if (nc_inq_varid(id_, name, &var) != NC_NOERR) return false;
    int dims = 0;
    int dim = 0;
    std::size_t length = 0;
    if (nc_inq_varndims(id_, var, &dims) != NC_NOERR || dims != 1 ||
        nc_inq_vardimid(id_, var, &dim) != NC_NOERR ||
        nc_inq_dimlen(id_, dim, &length) != NC_NOERR || length < count)
      return false;
    out.resize(length);
    if (length == 0) return true;
    if constexpr (sizeof(T) == 2)
      return nc_get_var_short(id_, var, reinterpret_cast<short*>(out.data())) == NC_NOERR;
    else
      return nc_get_var_int(id_, var, out.data()) == NC_NOERR;
  }

 private:
  int id_ = -1;
  int status_ = NC_NOERR;
};

constexpr int kLevelShift = 6;
constexpr int kPointsShift = 9;

}  // namespace

CoastlineResult LoadCoastlines(const std::string& path) {
  CoastlineResult result;
  NetcdfFile file(path);
  if (!file.Ok()) {
    result.error = path + ": " + file.Reason();
    return result;
  }
  int binMinutes = 0, binsAcross = 0, bins = 0, segments = 0, points = 0;
  std::vector<int> firstSegment, segmentInfo, firstPoint;
  std::vector<std::int16_t> segmentCount;
  std::vector<std::uint16_t> dx, dy;
  if (!file.Scalar("Bin_size_in_minutes", binMinutes) ||
      !file.Scalar("N_bins_in_360_longitude_range", binsAcross) ||
      !file.Scalar("N_bins_in_file", bins) || !file.Scalar("N_segments_in_file", segments) ||
      !file.Scalar("N_points_in_file", points) || binMinutes <= 0 || binsAcross <= 0 || bins < 0 ||
      segments < 0 || points < 0 ||
      !file.Array("Id_of_first_segment_in_a_bin", static_cast<std::size_t>(bins), firstSegment) ||
      !file.Array("N_segments_in_a_bin", static_cast<std::size_t>(bins), segmentCount) ||
      !file.Array("Embedded_npts_levels_exit_entry_for_a_segment",
                  static_cast<std::size_t>(segments), segmentInfo) ||
      !file.Array("Id_of_first_point_in_a_segment", static_cast<std::size_t>(segments),
                  firstPoint) ||
      !file.Array("Relative_longitude_from_SW_corner_of_bin", static_cast<std::size_t>(points),
                  dx) ||
      !file.Array("Relative_latitude_from_SW_corner_of_bin", static_cast<std::size_t>(points),
                  dy)) {
    result.error = path + ": not a binned coastline file";
    return result;
  }
  const double binDegrees = binMinutes / 60.0;
  const double step = binDegrees / 65535.0;
  for (int b = 0; b < bins; ++b) {
    const double west = (b % binsAcross) * binDegrees;
    const double south = 90.0 - (b / binsAcross + 1) * binDegrees;
    for (int k = 0; k < segmentCount[static_cast<std::size_t>(b)]; ++k) {
      const long s = static_cast<long>(firstSegment[static_cast<std::size_t>(b)]) + k;
      if (s < 0 || s >= segments) continue;
      const int info = segmentInfo[static_cast<std::size_t>(s)];
      const int level = (info >> kLevelShift) & 7;
      const long count = static_cast<long>(static_cast<unsigned>(info) >> kPointsShift);
      const long first = firstPoint[static_cast<std::size_t>(s)];
      if (level > 2 || first < 0 || count < 2 || first + count > points) continue;
      std::vector<GeoPoint> line;
      line.reserve(static_cast<std::size_t>(count));
      for (long p = first; p < first + count; ++p) {
        const double east = west + dx[static_cast<std::size_t>(p)] * step;
        const double north = south + dy[static_cast<std::size_t>(p)] * step;
        line.push_back({north, east > 180 ? 360 - east : -east});
      }
      result.coast.lines.push_back(std::move(line));
    }
  }
  return result;
}

}  // namespace kelvo::maps
