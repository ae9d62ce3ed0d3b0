/*
 * Answers the host's calls from a ModuleDesc: a kind number is looked up with FindKind, and the
 * KindDesc found supplies texts, picture, pin layout and the callbacks that count and write branch
 * records. Calls that take a placed component to be described or drawn rely on its RNumCompo being
 * set beforehand, since that selects the kind. Functions whose work can throw catch everything, so
 * that no exception crosses the extern "C" exports. The last language passed in is the only state
 * kept between calls.
 */
#include "components/common/entry_impl.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "components/common/record_writer.h"
#include "plat/bitmap.h"

namespace lscomp {
namespace {

// Atomic because entry points may run on several threads; the value stands alone and orders no
// other data, so StoredLanguage can read it relaxed.
std::atomic<uint16_t> g_language{0};

// Copies `text` as a length-prefixed 8-bit string into `dest`, cut to the
// low byte of `capacity`.
void CopyShortString(const char* text, uint8_t* dest, int32_t capacity) {
  if (dest == nullptr) return;
  // The length byte is not counted in the capacity, so dest needs capacity + 1 bytes. Only the low
  // byte counts: 255 allows 255 characters, while 256 becomes 0 and yields an empty string.
  const size_t cap = static_cast<uint8_t>(capacity & 0xFF);
  const size_t n = std::min(std::strlen(text), cap);
  dest[0] = static_cast<uint8_t>(n);
  std::memcpy(dest + 1, text, n);
}

// Copies at most size - 1 units of `text` and a terminating zero.
void CopyUnits(std::u16string_view text, char16_t* dest, int32_t size) {
  if (dest == nullptr || size < 1) return;
  // The subtraction cannot wrap, as sizes below 1 have already returned; a size of 1 stores just
  // the terminator.
  const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::copy_n(text.data(), n, dest);
  dest[n] = u'\0';
}

std::u16string Widen(const char* text) {
  std::u16string out;
  // Going through unsigned char stops sign extension where char is signed: byte 0xE9 becomes
  // 0x00E9, not 0xFFE9.
  for (const char* p = text; *p != '\0'; ++p) out.push_back(static_cast<unsigned char>(*p));
  return out;
}

void WriteGeometry(const KindDesc& k, AComposant& c) {
  // Checked before the first write, so a kind with too many pins leaves the component unchanged.
  if (k.pins.size() > static_cast<size_t>(host::kPinCount)) throw host::RangeError("too many pins");
  c.BX = k.width;
  c.BY = k.height;
  c.RNbBorn = static_cast<uint16_t>(k.pins.size());
  for (size_t p = 0; p < k.pins.size(); ++p) {
    TBorne& pin = host::PinAt(c, static_cast<int64_t>(p));
    pin.XBorn = k.pins[p].x;
    pin.YBorn = k.pins[p].y;
    pin.RienB = 0;
  }
}

}  // namespace

// The first match wins, so kind numbers should be unique within a module. The pointer refers to
// the module's own table and must not be freed.
const KindDesc* FindKind(const ModuleDesc& m, uint16_t kind) {
  for (const KindDesc& k : m.kinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

uint16_t StoredLanguage() { return g_language.load(std::memory_order_relaxed); }

uint64_t LoadKindBitmap(uint64_t module, const KindDesc* kind) {
  if (kind == nullptr || kind->bitmap == nullptr) return 0;
  std::optional<plat::Bitmap> bmp = plat::LoadBitmap(module, kind->bitmap);
  if (!bmp) return 0;
  // Ownership leaves here as a plain integer; EpSupImage is the matching release and must get this
  // same value.
  return reinterpret_cast<uint64_t>(new plat::Bitmap(std::move(*bmp)));
}

void EpPElectro(const ModuleDesc&, uint16_t language) { g_language.store(language); }

void EpIdentity(const ModuleDesc& m, uint8_t* description, int32_t descriptionCap, uint8_t* author,
                int32_t authorCap, uint8_t* version, int32_t versionCap, uint8_t* web,
                int32_t webCap, uint8_t* moduleName, int32_t moduleNameCap) {
  CopyShortString(m.description, description, descriptionCap);
  CopyShortString(m.author, author, authorCap);
  CopyShortString(m.version, version, versionCap);
  CopyShortString(m.web, web, webCap);
  CopyShortString(m.moduleName, moduleName, moduleNameCap);
}

void EpInitFlag(AComposant* c) {
  if (c != nullptr) c->RInterdit = host::kRInterditNormal;
}

void EpPointCompo(const ModuleDesc& m, AComposant* c) {
  try {
    if (c == nullptr) return;
    // An unknown kind leaves the component as it was, and the host gets no signal, as the function
    // returns nothing.
    if (const KindDesc* k = FindKind(m, c->RNumCompo)) WriteGeometry(*k, *c);
  } catch (...) {
  }
}

void EpGetCompo(const ModuleDesc& m, char16_t* dest, int32_t size, uint16_t language, uint16_t kind) {
  try {
    g_language.store(language);
    const KindDesc* k = FindKind(m, kind);
    // A kind the module lacks is answered with the module's description instead of an empty name.
    CopyUnits(k != nullptr ? std::u16string(k->catalogue) : Widen(m.description), dest, size);
  } catch (...) {
  }
}

void EpDonneCompo(const ModuleDesc& m, uint64_t module, uint64_t* bitmap, AComposant* c,
                  Boolean withPins) {
  try {
    // Both pointers are needed even when withPins is false, since the component's RNumCompo also
    // picks the picture.
    if (bitmap == nullptr || c == nullptr) return;
    *bitmap = LoadKindBitmap(module, FindKind(m, c->RNumCompo));
    if (withPins) EpPointCompo(m, c);
  } catch (...) {
  }
}

uint64_t EpImagCompo(const ModuleDesc& m, uint64_t module, int32_t kind, uint64_t* bitmap) {
  try {
    // The range is tested before narrowing to 16 bits; otherwise 65536 would turn into kind 0 and
    // match a real component. Numbers out of range or unknown fall back to the module's first
    // kind.
    const KindDesc* k = kind >= 0 && kind <= 0xFFFF ? FindKind(m, static_cast<uint16_t>(kind)) : nullptr;
    if (k == nullptr && !m.kinds.empty()) k = &m.kinds.front();
    const uint64_t handle = LoadKindBitmap(module, k);
    // The out parameter and the return value are the same handle to one bitmap, so it must be
    // released only once.
    if (bitmap != nullptr) *bitmap = handle;
    return handle;
  } catch (...) {
    return 0;
  }
}

void EpSupImage(uint64_t* bitmap) {
  if (bitmap == nullptr) return;
  // The handle is zeroed afterwards, so a repeated call through the same variable deletes a null
  // pointer, which does nothing.
  delete reinterpret_cast<plat::Bitmap*>(*bitmap);
  *bitmap = 0;
}

Boolean EpMakeCompo(const ModuleDesc& m, uint16_t index, PPTa pa, uint16_t language) {
  try {
    g_language.store(language);
    AComposant& c = host::AtVar(pa, index);
    const KindDesc* k = FindKind(m, c.RNumCompo);
    // An unknown kind returns before anything is written to the component; only the stored
    // language has changed by then.
    if (k == nullptr) return 0;
    WriteGeometry(*k, c);
    c.RComposant = m.code;
    host::SetFieldText(c.RTypCompo, k->typeName);
    c.RInterdit = host::kRInterditNormal;
    return 1;
  } catch (...) {
    return 0;
  }
}

void EpCtlValCompo(uint16_t language) { g_language.store(language); }

Boolean EpPrintCompo(const ModuleDesc& m, char16_t* dest, int32_t size, int32_t line,
                     uint16_t language, uint64_t* value, double* number, Boolean* endFlag) {
  try {
    g_language.store(language);
    // There are two lines, 0 and 1. Any other number raises endFlag and leaves dest, value and
    // number alone; the end is told through endFlag, as the return value is 0 in every case.
    if (line < 0 || line > 1) {
      if (endFlag != nullptr) *endFlag = 1;
      return 0;
    }
    std::u16string text;
    if (line == 0) {
      text = Widen(m.moduleName) + u": " + Widen(m.description);
    } else {
      for (const char* part : {m.moduleName, m.author, m.version, m.web}) {
        // The separator goes in only once text exists, so the line never starts with a space added
        // here.
        if (!text.empty()) text += u' ';
        text += Widen(part);
      }
    }
    CopyUnits(text, dest, size);
    if (value != nullptr) *value = 0;
    if (number != nullptr) *number = -1.0;
    if (endFlag != nullptr) *endFlag = 0;
  } catch (...) {
  }
  return 0;
}

int32_t EpRInCompo(const ModuleDesc& m, AComposant* c) {
  try {
    if (c == nullptr) return 0;
    const KindDesc* k = FindKind(m, c->RNumCompo);
    // The callback's count is passed on unchanged, so a value below 1 can also mean unusable
    // parameters.
    return k != nullptr ? k->recordCount(*c) : 0;
  } catch (...) {
    return 0;
  }
}

Boolean EpInitParCompo(const ModuleDesc& m, uint16_t componentIndex, uint16_t* recordIndex,
                       PPTa pa, PPTr pr, uint16_t* runningNumber) {
  try {
    if (recordIndex == nullptr || pr == nullptr || runningNumber == nullptr) return 0;
    const AComposant& c = host::AtVar(pa, componentIndex);
    const KindDesc* k = FindKind(m, c.RNumCompo);
    if (k == nullptr) return 0;
    // Work on copies so that a failure half-way leaves the caller's counters
    // as they were.
    uint16_t index = *recordIndex;
    uint16_t running = *runningNumber;
    RecordWriter out(*pr, index, running, m.code, componentIndex);
    // Success takes both a true result and at least one record; a describe that returns true
    // without writing any is treated as failed, and the caller's counters stay put.
    if (!k->describe(c, out) || out.written() < 1) return 0;
    *recordIndex = index;
    *runningNumber = running;
    return 1;
  } catch (...) {
    return 0;
  }
}

Boolean EpCalCompo(const ModuleDesc& m, const CalCall& call) {
  try {
    // A module without a calc function, a refused operation and a throw all look alike to the
    // host: 0.
    return m.calc != nullptr && m.calc(call) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace lscomp
