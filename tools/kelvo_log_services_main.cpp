// kelvo-log-services: kelvo-log's lotw and clublog, run by kelvo-log in its
// place with its arguments (see helper_programs.h).
#include "tools/helper_programs.h"
#include "tools/service_commands.h"

int main(int argc, char** argv) {
  using namespace kelvo;
  return HelperMain(argc, argv, {{"lotw", LotwCommand}, {"clublog", ClubLogCommand}});
}
