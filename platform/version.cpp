/*
 * Returns the version string the build supplies as the KELVO_VERSION macro.
 */
#include "platform/version.h"

namespace kelvo {

const char* ProgramVersion() { return KELVO_VERSION; }

}  // namespace kelvo
