// Automation of forms through their windows.
//
// Every form's window answers the messages below, sent synchronously with
// plat::SendMessage from any thread of the same process, as a user's input
// or an accessibility tool reaches a window. They are handled on the form's
// own thread before any message handler of the form class, by the same
// headless driving calls a test would make (Click, TurnTo, TypeText, ...).
// An exception of an event handler gives a failed answer; none reaches the
// sender.
//
// lParam holds the address of a TAutomationCall that the sender owns for the
// duration of the send; wParam is unused (0). The send returns
// kAutomationAnswered when the form filled in the answer fields, 0 when the
// window is no form (or is gone). Status then tells success.
//
// Finding the forms: kAmIdentify is answered by every form with its name, so
// a program that knows which windows were created (for instance those whose
// handles it did not know before a form opened) can tell the forms among
// them.
//
// This header needs no code of the widget layer: a program may include it
// without linking the library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace widgets::automation {

// Message numbers: a reserved range that no product message uses (those are
// in the WM_USER range from 1024).
inline constexpr uint32_t kAmFirst = 0xC100;
// Answer: Text = the form's name, Result = kind of the form (kKindForm).
inline constexpr uint32_t kAmIdentify = 0xC100;
// Request: Name. Answer: Result = kind of that control (kKindNone when absent);
// Status 1 when found.
inline constexpr uint32_t kAmFind = 0xC101;
// Request: Name (a flat button or a check box). A user click.
inline constexpr uint32_t kAmClick = 0xC102;
// Request: Name (a dial), Value = position. The user turns the dial there and
// releases it (OnChange, then OnMouseUp).
inline constexpr uint32_t kAmTurn = 0xC103;
// Request: Name (a masked edit), Text = keys. The user puts the cursor at the
// start of the field and types the keys.
inline constexpr uint32_t kAmType = 0xC104;
// Request: Name. Answer: Result = Down of a flat button, Checked of a check
// box, Status of a lamp (1 / 0), or a dial's Position.
inline constexpr uint32_t kAmState = 0xC105;
// Request: Name. Answer: Text = the text of a masked edit or the caption of
// any other control; the form's own name gives the window caption; "#0",
// "#1", ... give the text of that panel of the form's status bar.
inline constexpr uint32_t kAmText = 0xC106;
// Request: Text = path of the PNG file (UTF-16), Value = 1 with the caption
// bar above the client area, 0 without.
inline constexpr uint32_t kAmSavePng = 0xC107;
// The user clicks the close box. Status 1 when the form closed (hidden or
// freed), 0 when it refused or stays. A freed form is gone when the send
// returns.
inline constexpr uint32_t kAmClose = 0xC108;
// The user presses F1. Status = the help handler's result.
inline constexpr uint32_t kAmHelp = 0xC109;
inline constexpr uint32_t kAmLast = 0xC109;

// What SendMessage returns when a form answered.
inline constexpr intptr_t kAutomationAnswered = 1;

// Kinds of control in the answer of kAmFind and kAmIdentify.
inline constexpr int32_t kKindNone = 0;
inline constexpr int32_t kKindForm = 1;
inline constexpr int32_t kKindFlatButton = 2;
inline constexpr int32_t kKindCheckBox = 3;
inline constexpr int32_t kKindDial = 4;
inline constexpr int32_t kKindMaskEdit = 5;
inline constexpr int32_t kKindLamp = 6;
inline constexpr int32_t kKindStatusBar = 7;
inline constexpr int32_t kKindOtherControl = 8;  // a label, a box, a picture, ...
inline constexpr int32_t kKindOtherComponent = 9;  // not a control (a menu)

// Buffer sizes, in UTF-16 units.
inline constexpr size_t kAmNameUnits = 64;
inline constexpr size_t kAmTextUnits = 1024;

// One request and its answer.
struct TAutomationCall {
  // --- request, filled in by the sender ---
  int32_t NameLength;              // units used in Name (at most kAmNameUnits)
  char16_t Name[kAmNameUnits];     // the control's name, no terminating zero needed
  int32_t Value;                   // dial position (kAmTurn), withCaption (kAmSavePng)
  int32_t TextLength;              // units used in Text (at most kAmTextUnits)
  char16_t Text[kAmTextUnits];     // keys (kAmType), file path (kAmSavePng); answer text
  // --- answer, filled in by the form ---
  int32_t Status;                  // 1 done, 0 failed (missing control, wrong kind, exception)
  int32_t Result;                  // answer value: kind (kAmFind, kAmIdentify), state (kAmState)
  int32_t AnswerLength;            // full length of the answer text; Text holds the first
                                   // min(AnswerLength, kAmTextUnits) units of it
};

static_assert(offsetof(TAutomationCall, NameLength) == 0);
static_assert(offsetof(TAutomationCall, Name) == 4);
static_assert(offsetof(TAutomationCall, Value) == 132);
static_assert(offsetof(TAutomationCall, TextLength) == 136);
static_assert(offsetof(TAutomationCall, Text) == 140);
static_assert(offsetof(TAutomationCall, Status) == 2188);
static_assert(offsetof(TAutomationCall, Result) == 2192);
static_assert(offsetof(TAutomationCall, AnswerLength) == 2196);
static_assert(sizeof(TAutomationCall) == 2200);

}  // namespace widgets::automation
