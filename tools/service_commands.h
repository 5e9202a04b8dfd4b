// kelvo-log's round trips to the QSL services:
//   kelvo-log lotw upload LOG.KLV [--location NAME] [--since DATE] [--dry-run]
//   kelvo-log lotw download LOG.KLV [--since DATE]
//   kelvo-log clublog upload LOG.KLV
// Each returns the exit status: 0 done, 1 a problem, 2 bad usage.
#pragma once

#include <string>
#include <vector>

namespace kelvo {

int LotwCommand(const std::vector<std::string>& args);
int ClubLogCommand(const std::vector<std::string>& args);

}  // namespace kelvo
