/*
 * Lists, for LeakSanitizer in AddressSanitizer builds, the name patterns whose leaks go
 * unreported.
 */
#include "platform/library_leaks.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:tsearch\nleak:libtinfo\nleak:libncursesw\nleak:libfontconfig.so\nleak:libhamlib\n";
}
#endif

namespace kelvo {

void KeepLibraryLeakSuppressions() {}

}  // namespace kelvo
