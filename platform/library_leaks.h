// Libraries the program links that keep allocations until the process ends
// (ncurses' caches; fontconfig's font patterns of the PDF printer; the rig
// library, which keeps a little state from every open after the first). Sanitizer builds must not
// report them, and a program may hold only one list of leak suppressions: each file that uses such
// a library calls KeepLibraryLeakSuppressions, which links that list in.
#pragma once

namespace kelvo {

void KeepLibraryLeakSuppressions();

}  // namespace kelvo
