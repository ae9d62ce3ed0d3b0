// Look-up of the numerical library's functions by name, at every use.
#include "outside/numlib.h"

#include "host/library_state.h"
#include "host/messages.h"
#include "plat/module.h"

namespace outside {

// Typed getters hand an exported name and an error number to one reporting look-up, which searches
// the module afresh on each call, since no pointer is kept here. An unknown module, a null name
// and a missing export all end as nullptr after a report, so callers must test the result before
// calling through it.
void* FindNumlibFunction(const char* name) {
  const plat::ModuleHandle module = host::NumericalLibrary();
  if (module == 0 || name == nullptr) return nullptr;
  return plat::GetProcAddress(module, name);
}

std::u16string MissingFunctionText(const char* name, int errorNumber) {
  std::u16string text;
  // Widening char by char holds for ASCII names only; a null name adds nothing, leaving "=nil,
  // error = 6" for number 6.
  for (const char* p = name; p != nullptr && *p != '\0'; ++p) text += static_cast<char16_t>(*p);
  text += u"=nil, error = ";
  const std::string digits = std::to_string(errorNumber);
  text.append(digits.begin(), digits.end());
  return text;
}

void* FindNumlibFunctionOrReport(const char* name, int errorNumber) {
  void* address = FindNumlibFunction(name);
  if (address == nullptr) host::ReportError(MissingFunctionText(name, errorNumber));
  return address;
}

TMathLock GetMathLock() {
  return reinterpret_cast<TMathLock>(FindNumlibFunctionOrReport(kMathLock, kErrMathLock));
}
TCycMat GetCycMat() { return reinterpret_cast<TCycMat>(FindNumlibFunctionOrReport(kCycMat, kErrCycMat)); }
// kErrNewton equals kErrCalCirLin (6), so only the name in the report tells the two apart.
TNewton GetNewton() { return reinterpret_cast<TNewton>(FindNumlibFunctionOrReport(kNewton, kErrNewton)); }
TFuncCompo GetFuncCompo() {
  return reinterpret_cast<TFuncCompo>(FindNumlibFunctionOrReport(kFuncCompo, kErrFuncCompo));
}
TCalCirLin GetCalCirLin() {
  return reinterpret_cast<TCalCirLin>(FindNumlibFunctionOrReport(kCalCirLin, kErrCalCirLin));
}
TFloatToStrElc GetFloatToStrElc(int errorNumber) {
  return reinterpret_cast<TFloatToStrElc>(FindNumlibFunctionOrReport(kFloatToStrElc, errorNumber));
}

}  // namespace outside
