// Temporary bodies until the real implementations land.
#include "plat/plat.h"
namespace plat {
// These bodies ignore their arguments and keep no state, so no call affects a later one.
// CreateWindow gives handle 1 each time while IsWindow is false even for that handle, and
// SendMessage returns 0 without reaching a handler. Lookups answer with an empty optional, span or
// string, or with zero.
Hwnd CreateWindow(WindowHandler) { return 1; }
void DestroyWindow(Hwnd) {}
bool IsWindow(Hwnd) { return false; }
uint64_t WindowThreadId(Hwnd) { return 0; }
intptr_t SendMessage(Hwnd, uint32_t, uintptr_t, intptr_t) { return 0; }
bool CallOnWindowThread(Hwnd, std::function<void()>) { return false; }
int ProcessPendingMessages() { return 0; }
// Returns at once whatever the time-out, and RunMessageLoop likewise returns without calling its
// condition.
bool WaitForMessages(int) { return false; }
void WakeThread(uint64_t) {}
void RunMessageLoop(const std::function<bool()>&) {}
void SetMessageHook(MessageHook) {}
void SetCursor(int) {}
int GetCursor() { return 0; }
void RegisterResources(ModuleHandle, const ResourceTable*) {}
void UnregisterResources(ModuleHandle, const ResourceTable*) {}
std::optional<std::u16string> LoadString(ModuleHandle, int32_t) { return std::nullopt; }
std::span<const uint8_t> FindResource(ModuleHandle, ResourceKind, const std::string&) { return {}; }
std::optional<Bitmap> DecodeBmp(std::span<const uint8_t>) { return std::nullopt; }
std::optional<Bitmap> LoadBitmap(ModuleHandle, const std::string&) { return std::nullopt; }
DateTime Now() { return {}; }
RegionalFormats CurrentFormats() { return {}; }
RegionalFormats FormatsOfLocale(const std::string&) { return {}; }
void SetLocaleOverride(std::optional<RegionalFormats>) {}
char16_t DecimalSeparator() { return u'.'; }
// The text is the same for any date, and SetLocaleOverride does not change it.
std::u16string ShortDate(const DateTime&) { return u"01/01/1970"; }
std::u16string LongTime(const DateTime&) { return u"00:00:00"; }
std::u16string FormatDateTime(const std::string&, const DateTime&) { return {}; }
}
