/*
 * Binds the driving functions that a loaded module exports and calls them through the stored
 * pointers. Attach must succeed first, as the pointers start null and are called unchecked. State
 * and Text act on the form set with SetForm, while NewestForm asks the module itself.
 */
#include "workbench/instrument_panel.h"

#include <vector>

#include "plat/module.h"

namespace wb {

bool InstrumentPanel::Attach(plat::ModuleHandle module) {
  auto find = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(plat::GetProcAddress(module, name));
    return fn != nullptr;
  };
  using namespace driver_names;
  // The chain stops at the first name not found, which leaves the later pointers unset.
  return find(formCount_, kFormCount) && find(formHandle_, kFormHandle) && find(click_, kClick) &&
         find(turn_, kTurn) && find(type_, kType) && find(state_, kState) && find(text_, kText) &&
         find(savePng_, kSavePng) && find(close_, kClose) && find(processMessages_, kProcessMessages);
}

plat::Hwnd InstrumentPanel::NewestForm() const {
  const int32_t n = formCount_();
  return n > 0 ? formHandle_(n - 1) : 0;
}

std::optional<int> InstrumentPanel::State(const char* control) const {
  const int32_t v = state_(form_, control);
  if (v < 0) return std::nullopt;
  return v;
}

std::u16string InstrumentPanel::Text(const char* control) const {
  // The first call only measures; the second fills a buffer with room for n units and the closing
  // zero.
  const int32_t n = text_(form_, control, nullptr, 0);
  if (n < 0) return {};
  std::vector<char16_t> buf(static_cast<size_t>(n) + 1);
  text_(form_, control, buf.data(), static_cast<int32_t>(buf.size()));
  return std::u16string(buf.data(), static_cast<size_t>(n));
}

}  // namespace wb
