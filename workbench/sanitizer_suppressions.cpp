// Default suppressions of the sanitizers for the programs that drive the
// instrument window (the workbench and its end-to-end tests). Compiled into
// each such program, where the sanitizer runtime looks for them.
#if defined(__SANITIZE_ADDRESS__)
// The instrument window draws its texts through fontconfig, whose pattern
// caches live as long as the process in blocks the leak checker cannot trace
// to a root; they are not ours to free. The window's module cannot lend the
// program its suppression, so the program that drives it carries one.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

#if defined(__SANITIZE_THREAD__)
// Measuring the window's texts starts the font stack's set-up on a thread of
// its own, which works on fontconfig's caches under locks that the thread
// checker cannot see (the system libraries are not instrumented). Those
// reports are not about our code; everything of ours stays checked.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
  return "race:libfontconfig.so.1\n"
         "race:libglib-2.0.so.0\n"
         "race:libpango-1.0.so.0\n"
         "race:libpangoft2-1.0.so.0\n";
}
#endif

