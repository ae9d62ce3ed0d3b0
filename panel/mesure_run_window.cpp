// TMesure as the worker sees it: the changes a run makes to its window,
// each carried out on the window's thread.
#include "panel/mesure.h"

namespace panel {

using namespace widgets;

// [any thread]
plat::Hwnd TMesure::RunWindowHandle() const { return Handle(); }

// [ui thread]
std::u16string TMesure::RunCaption() const { return Caption(); }

// [ui thread]
bool TMesure::RunAllume() const { return Allume; }

// [ui thread]
void TMesure::ResetPowerButton(const std::u16string& offCaption) {
  AM->SetCaption(offCaption);
  AM->SetDown(false);
  AM->SetColor(clBlack);
}

// [ui thread]
void TMesure::ResetPauseButton() {
  Pause->SetDown(false);
  Pause->SetColor(clBlack);
  Pause->SetEnabled(false);
}

// [ui thread] Panels other than 0 and 1 are ignored.
void TMesure::SetStatusPanel(int panel, const std::u16string& text) {
  if (panel < 0 || static_cast<size_t>(panel) >= Erreur->Panels().size()) return;
  Erreur->SetPanelText(static_cast<size_t>(panel), text);
}

// [ui thread]
void TMesure::RestoreDefaultCursor() { Screen->SetCursor(crDefault); }

}  // namespace panel
