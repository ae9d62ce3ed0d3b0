// Driving interface of the workbench's build of the instrument library.
//
// The widget layer is linked into each module that uses it, so a window's
// controls can only be reached from code inside the module that created
// them. The workbench therefore loads a build of the instrument library
// that, besides the 16 entry points, exports these functions: they find a
// form of the module by its window handle and drive or read its controls
// as a user would, through the widget layer's headless driving calls.
//
// Every function is [ui thread]: it must be called on the thread that opened
// the window. None throws; a control that is missing or of another kind, or
// an exception of an event handler, gives the failure result.
#pragma once

#include <cstdint>

extern "C" {

// Number of forms the module's application object owns, and the window
// handle of form `index` (0 when out of range).
typedef int32_t (*TWbFormCount)();
typedef uint64_t (*TWbFormHandle)(int32_t index);
// A user click on a button or check box. 1 done, 0 failed.
typedef int32_t (*TWbClick)(uint64_t form, const char* control);
// A user turn of a dial to `position`, released there. 1 done, 0 failed.
typedef int32_t (*TWbTurn)(uint64_t form, const char* control, int32_t position);
// The user puts the cursor at the start of a masked edit and types `keys`
// (zero-terminated UTF-16). 1 done, 0 failed.
typedef int32_t (*TWbType)(uint64_t form, const char* control, const char16_t* keys);
// Down of a flat button, Checked of a check box, Status of a lamp, position of
// a dial; -1 for a missing control.
typedef int32_t (*TWbState)(uint64_t form, const char* control);
// Caption of a control (the form's own name gives the window caption), the
// text of a masked edit, or with control "#0", "#1" the text of that status
// panel; copied zero-terminated, at most size - 1 units. The full length, or -1.
typedef int32_t (*TWbText)(uint64_t form, const char* control, char16_t* buffer, int32_t size);
// Saves the client area (with the caption bar when withCaption) as PNG. 1 done.
typedef int32_t (*TWbSavePng)(uint64_t form, const char* path, int32_t withCaption);
// The close box: 1 closed, 0 refused or failed.
typedef int32_t (*TWbClose)(uint64_t form);
// Runs pending window messages and frees released forms.
typedef void (*TWbProcessMessages)();

}  // extern "C"

namespace wb::driver_names {
inline constexpr const char* kFormCount = "WbFormCount";
inline constexpr const char* kFormHandle = "WbFormHandle";
inline constexpr const char* kClick = "WbClick";
inline constexpr const char* kTurn = "WbTurn";
inline constexpr const char* kType = "WbType";
inline constexpr const char* kState = "WbState";
inline constexpr const char* kText = "WbText";
inline constexpr const char* kSavePng = "WbSavePng";
inline constexpr const char* kClose = "WbClose";
inline constexpr const char* kProcessMessages = "WbProcessMessages";
}  // namespace wb::driver_names
