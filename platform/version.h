// The version every program reports with --version, taken by the build
// from the newest entry of debian/changelog (the one place it is written).
#pragma once

namespace kelvo {

// "3.01", or what a package built from a changed tree calls itself
// ("3.01+dirty...").
const char* ProgramVersion();

}  // namespace kelvo
