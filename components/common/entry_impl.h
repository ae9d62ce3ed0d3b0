#pragma once
// The 16 entry points of a component library, answered from its ModuleDesc.
// Each library defines its exports with LSCOMP_DEFINE_ENTRY_POINTS(desc) in
// one source file of its own; the functions below do the work. None of them
// throws: each catches everything and gives its neutral result.
//
// Every entry point here keeps no state but the language last passed in, so
// any thread may call any of them at any time ([any thread]).

#include <cstdint>

#include "components/common/module_desc.h"
#include "host/entry_points.h"
#include "plat/module.h"

namespace lscomp {

// Operation type our component libraries report: an ordinary simulated
// component (the instrument's library reports 4).
inline constexpr uint16_t kComponentTypOp = 1;

// Language last stored by an entry point of the calling module.
uint16_t StoredLanguage();

// Bitmap of one of the module's kinds, as a handle owned by the caller (the
// address of a plat::Bitmap), or 0 when the module has no such picture.
// `module` is the handle of the module that embeds the resources.
uint64_t LoadKindBitmap(uint64_t module, const KindDesc* kind);

void EpPElectro(const ModuleDesc& m, uint16_t language);
void EpIdentity(const ModuleDesc& m, uint8_t* description, int32_t descriptionCap, uint8_t* author,
                int32_t authorCap, uint8_t* version, int32_t versionCap, uint8_t* web,
                int32_t webCap, uint8_t* moduleName, int32_t moduleNameCap);
void EpInitFlag(AComposant* c);
void EpPointCompo(const ModuleDesc& m, AComposant* c);
void EpGetCompo(const ModuleDesc& m, char16_t* dest, int32_t size, uint16_t language, uint16_t kind);
void EpDonneCompo(const ModuleDesc& m, uint64_t module, uint64_t* bitmap, AComposant* c,
                  Boolean withPins);
uint64_t EpImagCompo(const ModuleDesc& m, uint64_t module, int32_t kind, uint64_t* bitmap);
void EpSupImage(uint64_t* bitmap);
Boolean EpMakeCompo(const ModuleDesc& m, uint16_t index, PPTa pa, uint16_t language);
void EpCtlValCompo(uint16_t language);
Boolean EpPrintCompo(const ModuleDesc& m, char16_t* dest, int32_t size, int32_t line,
                     uint16_t language, uint64_t* value, double* number, Boolean* endFlag);
int32_t EpRInCompo(const ModuleDesc& m, AComposant* c);
Boolean EpInitParCompo(const ModuleDesc& m, uint16_t componentIndex, uint16_t* recordIndex,
                       PPTa pa, PPTr pr, uint16_t* runningNumber);
Boolean EpCalCompo(const ModuleDesc& m, const CalCall& call);

}  // namespace lscomp

// Defines the 16 exported entry points of the module from `DESC` (an
// expression giving a const lscomp::ModuleDesc&).
#define LSCOMP_DEFINE_ENTRY_POINTS(DESC)                                                          \
  extern "C" {                                                                                    \
  QM_EXPORT void PElectro(uint64_t, uint64_t, uint16_t language, TabDll*) {                       \
    ::lscomp::EpPElectro(DESC, language);                                                         \
  }                                                                                               \
  QM_EXPORT void Identity(uint8_t* d, int32_t dc, uint8_t* a, int32_t ac, uint8_t* v, int32_t vc, \
                          uint8_t* w, int32_t wc, uint8_t* n, int32_t nc) {                       \
    ::lscomp::EpIdentity(DESC, d, dc, a, ac, v, vc, w, wc, n, nc);                                \
  }                                                                                               \
  QM_EXPORT uint16_t GetTypOp() { return ::lscomp::kComponentTypOp; }                             \
  QM_EXPORT void InitFlag(AComposant* c) { ::lscomp::EpInitFlag(c); }                             \
  QM_EXPORT void PointCompo(AComposant* c) { ::lscomp::EpPointCompo(DESC, c); }                   \
  QM_EXPORT void GetCompo(char16_t* dest, int32_t size, uint16_t language, uint16_t kind) {       \
    ::lscomp::EpGetCompo(DESC, dest, size, language, kind);                                       \
  }                                                                                               \
  QM_EXPORT void DonneCompo(uint64_t* bitmap, AComposant* c, Boolean withPins) {                  \
    ::lscomp::EpDonneCompo(DESC, PLAT_THIS_MODULE(), bitmap, c, withPins);                        \
  }                                                                                               \
  QM_EXPORT uint64_t ImagCompo(int32_t kind, uint64_t* bitmap, uint16_t) {                        \
    return ::lscomp::EpImagCompo(DESC, PLAT_THIS_MODULE(), kind, bitmap);                         \
  }                                                                                               \
  QM_EXPORT void SupImage(uint64_t* bitmap) { ::lscomp::EpSupImage(bitmap); }                     \
  QM_EXPORT Boolean MakeCompo(uint64_t, uint16_t index, PPTa pa, uint64_t, uint64_t, uint64_t,    \
                              uint16_t language) {                                                \
    return ::lscomp::EpMakeCompo(DESC, index, pa, language);                                      \
  }                                                                                               \
  QM_EXPORT Boolean ChangeCompo(uint64_t, uint16_t, uint16_t, PPTa, PTabd, PPTp,                  \
                                uint16_t language) {                                              \
    ::lscomp::EpCtlValCompo(language);                                                            \
    return 0;                                                                                     \
  }                                                                                               \
  QM_EXPORT Boolean CalCompo(uint16_t Op, PTAc* A, PTRc* R, uint16_t NumLg, TabDll* TBDll,        \
                             int32_t i, TI* Ai, TI* Vi, double* iq, TI* Vm, int32_t i1, TI* Par,  \
                             TI* Par2, double Dxt, double Ta, double T, Boolean Def,              \
                             char16_t* Ano, int32_t N, TA* TY, int16_t* Ok, PTPa* Parm,           \
                             int32_t iB) {                                                        \
    return ::lscomp::EpCalCompo(DESC, ::lscomp::CalCall{Op, A, R, NumLg, TBDll, i, Ai, Vi, iq,    \
                                                        Vm, i1, Par, Par2, Dxt, Ta, T, Def, Ano,  \
                                                        N, TY, Ok, Parm, iB});                    \
  }                                                                                               \
  QM_EXPORT void CtlValCompo(uint64_t, int32_t, int32_t, uint16_t language) {                     \
    ::lscomp::EpCtlValCompo(language);                                                            \
  }                                                                                               \
  QM_EXPORT Boolean PrintCompo(uint64_t, char16_t* dest, int32_t size, int32_t line,              \
                               uint16_t language, uint64_t, uint64_t* value, double* number,      \
                               Boolean* endFlag) {                                                \
    return ::lscomp::EpPrintCompo(DESC, dest, size, line, language, value, number, endFlag);      \
  }                                                                                               \
  QM_EXPORT Boolean InitParCompo(uint64_t, uint16_t componentIndex, uint16_t* recordIndex,        \
                                 PPTa pa, PPTr pr, PTabd, uint16_t* runningNumber, PPTp, uint16_t, \
                                 TI, Boolean) {                                                   \
    return ::lscomp::EpInitParCompo(DESC, componentIndex, recordIndex, pa, pr, runningNumber);    \
  }                                                                                               \
  QM_EXPORT int32_t RInCompo(uint64_t, AComposant* c, PTabd, PPTp) {                              \
    return ::lscomp::EpRInCompo(DESC, c);                                                         \
  }                                                                                               \
  }
