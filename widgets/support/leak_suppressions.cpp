// The widget layer's leak-checker suppressions for a program that does not
// link the widget layer itself but loads a module that does (a module's
// definition is not seen by the sanitizer runtime). Weak, so that it may
// meet the widget layer's own definition in one program.
#include "leak_suppressions.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((visibility("default"), used, weak)) const char* __lsan_default_suppressions() {
  return WIDGETS_LEAK_SUPPRESSIONS;
}
#endif
