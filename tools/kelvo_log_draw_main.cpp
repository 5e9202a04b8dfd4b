// kelvo-log-draw: kelvo-log's map and chart, run by kelvo-log in its place
// with its arguments (see helper_programs.h).
#include "tools/draw_commands.h"
#include "tools/helper_programs.h"

int main(int argc, char** argv) {
  using namespace kelvo;
  return HelperMain(argc, argv, {{"map", MapCommand}, {"chart", ChartCommand}});
}
