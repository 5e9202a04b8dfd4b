// Fontconfig keeps the font patterns the PDF printer asks for in caches
// that live until the process ends; the sanitizer builds' leak checker is
// told so (the program itself says it in platform/terminal_screen.cpp).
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
