// kelvo-log's pictures, run by the helper kelvo-log-draw:
//   kelvo-log map LOG.KLV OUT.pdf|OUT.png [--band 20] [--mode CW] [--size A4|A3|Letter]
//   kelvo-log chart LOG.KLV OUT.pdf|OUT.png [--size A4|A3|Letter]
// Each returns the exit status: 0 done, 1 a problem, 2 bad usage.
#pragma once

#include <string>
#include <vector>

namespace kelvo {

inline constexpr const char* kMapUsage =
    "map LOG.KLV OUT.pdf|OUT.png [--band 20] [--mode CW] [--size A4|A3|Letter]";
inline constexpr const char* kChartUsage = "chart LOG.KLV OUT.pdf|OUT.png [--size A4|A3|Letter]";

int MapCommand(const std::vector<std::string>& args);
int ChartCommand(const std::vector<std::string>& args);

}  // namespace kelvo
