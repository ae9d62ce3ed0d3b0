// Catalogue and listing entry points: identity, operation type, catalogue
// name, print listing, language store.
#include "host/boundary.h"
#include "host/catalogue.h"
#include "host/entry_points.h"
#include "host/identity.h"
#include "host/library_state.h"

namespace {

// The body of GetCompo, shared with PrintCompo (internal calls never go
// through the exported symbol): under the lock, stores the language and
// copies the catalogue name.
void StoreLanguageAndCopyName(char16_t* dest, int32_t size, uint16_t language) {
  plat::CriticalSectionGuard hold(host::LibraryLock());
  host::SetCurrentLanguage(language);
  host::CopyTerminated(dest, size, host::Lookup(host::kMsgCatalogueName));
}

}  // namespace

extern "C" QM_EXPORT void Identity(uint8_t* description, int32_t descriptionCap, uint8_t* author,
                                   int32_t authorCap, uint8_t* version, int32_t versionCap,
                                   uint8_t* web, int32_t webCap, uint8_t* moduleName,
                                   int32_t moduleNameCap) {
  host::GuardedVoid([&] {
    host::CopyShortString(description, descriptionCap, host::kDescription);
    host::CopyShortString(author, authorCap, host::kAuthor);
    host::CopyShortString(version, versionCap, host::kVersion);
    host::CopyShortString(web, webCap, host::kWebAddress);
    host::CopyShortString(moduleName, moduleNameCap, host::kModuleName);
  });
}

extern "C" QM_EXPORT uint16_t GetTypOp() { return host::kOperationType; }

extern "C" QM_EXPORT void GetCompo(char16_t* dest, int32_t size, uint16_t language, uint16_t /*unused*/) {
  host::GuardedVoid([&] { StoreLanguageAndCopyName(dest, size, language); });
}

extern "C" QM_EXPORT Boolean PrintCompo(uint64_t /*unused*/, char16_t* dest, int32_t size, int32_t line,
                                        uint16_t language, uint64_t /*unused2*/, uint64_t* value,
                                        double* number, Boolean* endFlag) {
  return host::Guarded<Boolean>(0, [&]() -> Boolean {
    // The name is fetched the way GetCompo does it, which also stores the language.
    std::u16string name(host::kPrintNameUnits + 1, u'\0');
    StoreLanguageAndCopyName(name.data(), static_cast<int32_t>(name.size()), language);
    name.resize(std::char_traits<char16_t>::length(name.c_str()));
    if (line < 0) return 0;  // there is no such line
    if (line >= host::kPrintLines) {
      if (endFlag != nullptr) *endFlag = 1;
      return 0;
    }
    const std::optional<std::u16string> text = host::PrintLine(line, name);
    host::CopyTerminated(dest, size, text.value_or(std::u16string()));
    if (value != nullptr) *value = 0;
    if (number != nullptr) *number = -1.0;
    if (endFlag != nullptr) *endFlag = 0;
    return 0;
  });
}

extern "C" QM_EXPORT void CtlValCompo(uint64_t /*unused*/, int32_t /*unused2*/, int32_t /*unused3*/,
                                      uint16_t language) {
  host::GuardedVoid([&] {
    plat::CriticalSectionGuard hold(host::LibraryLock());
    host::SetCurrentLanguage(language);
  });
}
