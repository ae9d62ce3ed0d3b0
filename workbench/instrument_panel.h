// The instrument window as the workbench drives it: a user's clicks, turns
// and typing through the driving interface of the instrument library build
// (workbench/instrument_driver/panel_driver.h). Every member is [ui thread].
#pragma once

#include <optional>
#include <string>

#include "plat/types.h"
#include "workbench/instrument_driver/panel_driver.h"

namespace wb {

class InstrumentPanel {
 public:
  // Finds the driving functions in the module; false when it has none.
  bool Attach(plat::ModuleHandle module);
  // The newest form of the module (the window ChangeCompo just opened), or 0.
  plat::Hwnd NewestForm() const;

  void SetForm(plat::Hwnd form) { form_ = form; }
  plat::Hwnd Form() const { return form_; }

  bool Click(const char* control) const { return click_(form_, control) == 1; }
  bool Turn(const char* control, int position) const { return turn_(form_, control, position) == 1; }
  bool Type(const char* control, const std::u16string& keys) const { return type_(form_, control, keys.c_str()) == 1; }
  // Down, Checked, Status or position; nothing for a missing control.
  std::optional<int> State(const char* control) const;
  // Caption or text; "#0" / "#1" for the status panels.
  std::u16string Text(const char* control) const;
  bool SavePng(const std::string& path) const { return savePng_(form_, path.c_str(), 1) == 1; }
  bool Close() const { return close_(form_) == 1; }
  void ProcessMessages() const { processMessages_(); }

 private:
  plat::Hwnd form_ = 0;
  TWbFormCount formCount_ = nullptr;
  TWbFormHandle formHandle_ = nullptr;
  TWbClick click_ = nullptr;
  TWbTurn turn_ = nullptr;
  TWbType type_ = nullptr;
  TWbState state_ = nullptr;
  TWbText text_ = nullptr;
  TWbSavePng savePng_ = nullptr;
  TWbClose close_ = nullptr;
  TWbProcessMessages processMessages_ = nullptr;
};

}  // namespace wb
