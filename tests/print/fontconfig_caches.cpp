// Fontconfig keeps the font patterns the PDF printer asks for in caches
// that live until the process ends. These tests use the printer without
// the terminal, so they link in the program's one list of such libraries
// for the sanitizer builds' leak checker themselves.
#include "platform/library_leaks.h"

namespace {
[[maybe_unused]] const bool kLeakSuppressionsLinked = (kelvo::KeepLibraryLeakSuppressions(), true);
}  // namespace
