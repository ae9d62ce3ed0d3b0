// A form on the screen: its window shown through the platform's screen
// windows (plat/screen.h), painted with RenderClient, and the user's mouse
// and keyboard turned into the same control behaviour as the headless
// driving calls (Click, TurnTo, TypeText, PressF1, Close, ...).
#pragma once

namespace widgets {

class TForm;

// [ui thread] Shows the form's window on the screen when there is one, or
// brings its style (caption, size, border, stay on top) up to date.
void ShowFormOnScreen(TForm& form);

// [ui thread] Takes it off the screen.
void HideFormFromScreen(TForm& form);

}  // namespace widgets
