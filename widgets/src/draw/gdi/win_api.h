// The system headers of the GDI backend, included before the widget layer's
// own headers: without min/max macros, and without the system's names that
// the widget layer uses for its own (HELP_CONTEXT).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <wincodec.h>

#undef HELP_CONTEXT
