// The 16 entry points every component library exports, with C linkage and the
// platform's standard 64-bit calling convention, and their function-pointer
// types for calling other libraries' entry points by address (looked up by
// name with plat::GetProcAddress).
//
// Parameter conventions: handles (windows, modules, bitmaps) and parameters
// that the protocol leaves unused are 64-bit unsigned; Word uint16_t, Integer
// int32_t, Boolean one byte. A "component" is the address of one AComposant
// element; host tables are passed as the address of the variable that holds
// the array (PPTa, PTabd, PPTp).
//
// Bitmap handles: ImagCompo and DonneCompo deliver the address of a
// plat::Bitmap allocated by this library, as a 64-bit value; the caller owns
// it and gives it back through SupImage, which deletes it.
//
// No entry point throws: every one catches everything at the boundary and
// returns its neutral result (the table below) on an error.
#pragma once

#include <cstdint>

#include "host/records.h"

#if defined(_WIN32)
#define QM_EXPORT __declspec(dllexport)
#else
#define QM_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// Function-pointer types of the entry points (for calls into other libraries).
typedef void (*TPElectro)(uint64_t appHandle, uint64_t mainWindow, uint16_t language, TabDll* tabDll);
typedef void (*TIdentity)(uint8_t* description, int32_t descriptionCap, uint8_t* author,
                          int32_t authorCap, uint8_t* version, int32_t versionCap, uint8_t* web,
                          int32_t webCap, uint8_t* moduleName, int32_t moduleNameCap);
typedef uint16_t (*TGetTypOp)();
typedef void (*TInitFlag)(AComposant* component);
typedef void (*TPointCompo)(AComposant* component);
typedef void (*TGetCompo)(char16_t* dest, int32_t size, uint16_t language, uint16_t unused);
typedef void (*TDonneCompo)(uint64_t* bitmap, AComposant* component, Boolean withPins);
typedef uint64_t (*TImagCompo)(int32_t unused, uint64_t* bitmap, uint16_t unused2);
typedef void (*TSupImage)(uint64_t* bitmap);
typedef Boolean (*TMakeCompo)(uint64_t unused, uint16_t index, PPTa pa, uint64_t unused2,
                              uint64_t unused3, uint64_t unused4, uint16_t language);
typedef Boolean (*TChangeCompo)(uint64_t appHandle, uint16_t index, uint16_t highestIndex, PPTa pa,
                                PTabd pd, PPTp parms, uint16_t language);
// TCalCompo is declared in host/records.h (TBlockPar carries an array of them).
typedef void (*TCtlValCompo)(uint64_t unused, int32_t unused2, int32_t unused3, uint16_t language);
typedef Boolean (*TPrintCompo)(uint64_t unused, char16_t* dest, int32_t size, int32_t line,
                               uint16_t language, uint64_t unused2, uint64_t* value, double* number,
                               Boolean* endFlag);
// Parameter 10 ("an array of doubles, by value") is passed as one dynamic
// array of Double (TI, one pointer); the engine passes an empty (nil) one.
typedef Boolean (*TInitParCompo)(uint64_t appHandle, uint16_t componentIndex, uint16_t* recordIndex,
                                 PPTa pa, PPTr pr, PTabd pd, uint16_t* runningNumber, PPTp parms,
                                 uint16_t language, TI values, Boolean flag);
typedef int32_t (*TRInCompo)(uint64_t appHandle, AComposant* component, PTabd pd, PPTp parms);

// --- This library's implementations --------------------------------------

// [ui thread] Keeps the host main window, the numerical library's handle and
// the language; sets Divers of this library's own table entry to 0.
QM_EXPORT void PElectro(uint64_t appHandle, uint64_t mainWindow, uint16_t language, TabDll* tabDll);
// [any thread] Copies the five constant strings as length-prefixed 8-bit
// strings; each capacity's low byte is the most characters the buffer takes
// (after its length byte); a negative capacity gets nothing.
QM_EXPORT void Identity(uint8_t* description, int32_t descriptionCap, uint8_t* author,
                        int32_t authorCap, uint8_t* version, int32_t versionCap, uint8_t* web,
                        int32_t webCap, uint8_t* moduleName, int32_t moduleNameCap);
// [any thread] Operation type: 4.
QM_EXPORT uint16_t GetTypOp();
// [any thread] RInterdit := 128.
QM_EXPORT void InitFlag(AComposant* component);
// [any thread] Writes the instrument's geometry (16 x 16, two pins at (8,0) and (8,15)).
QM_EXPORT void PointCompo(AComposant* component);
// [any thread] Catalogue name (message 164), at most size - 1 units and a zero.
QM_EXPORT void GetCompo(char16_t* dest, int32_t size, uint16_t language, uint16_t unused);
// [any thread] Loads "Image0" into *bitmap; applies PointCompo when withPins.
QM_EXPORT void DonneCompo(uint64_t* bitmap, AComposant* component, Boolean withPins);
// [any thread] Loads "Image0" into *bitmap and returns the same handle (0 on failure).
QM_EXPORT uint64_t ImagCompo(int32_t unused, uint64_t* bitmap, uint16_t unused2);
// [any thread] Deletes the bitmap and sets *bitmap to 0.
QM_EXPORT void SupImage(uint64_t* bitmap);
// [any thread] Places the instrument at `index` of the component table; true.
QM_EXPORT Boolean MakeCompo(uint64_t unused, uint16_t index, PPTa pa, uint64_t unused2,
                            uint64_t unused3, uint64_t unused4, uint16_t language);
// [ui thread] Opens a new instrument window for the component at `index`; false.
QM_EXPORT Boolean ChangeCompo(uint64_t appHandle, uint16_t index, uint16_t highestIndex, PPTa pa,
                              PTabd pd, PPTp parms, uint16_t language);
// [any thread] Does nothing; true.
QM_EXPORT Boolean CalCompo(uint16_t Op, PTAc* A, PTRc* R, uint16_t NumLg, TabDll* TBDll, int32_t i,
                           TI* Ai, TI* Vi, double* iq, TI* Vm, int32_t i1, TI* Par, TI* Par2,
                           double Dxt, double Ta, double T, Boolean Def, char16_t* Ano, int32_t N,
                           TA* TY, int16_t* Ok, PTPa* Parm, int32_t iB);
// [any thread] Stores the language.
QM_EXPORT void CtlValCompo(uint64_t unused, int32_t unused2, int32_t unused3, uint16_t language);
// [any thread] One line of the print listing (lines 0 and 1); false.
QM_EXPORT Boolean PrintCompo(uint64_t unused, char16_t* dest, int32_t size, int32_t line,
                             uint16_t language, uint64_t unused2, uint64_t* value, double* number,
                             Boolean* endFlag);
// [any thread, normally a worker] Writes the instrument's branch record at
// *recordIndex of *pr after incrementing *runningNumber; true on success,
// false on an error (bad index, counter overflow, nil addresses).
QM_EXPORT Boolean InitParCompo(uint64_t appHandle, uint16_t componentIndex, uint16_t* recordIndex,
                               PPTa pa, PPTr pr, PTabd pd, uint16_t* runningNumber, PPTp parms,
                               uint16_t language, TI values, Boolean flag);
// [any thread, normally a worker] Number of branch records: 1.
QM_EXPORT int32_t RInCompo(uint64_t appHandle, AComposant* component, PTabd pd, PPTp parms);

}  // extern "C"

// Exported names, for lookups with plat::GetProcAddress.
namespace host::entry_names {
inline constexpr const char* kPElectro = "PElectro";
inline constexpr const char* kIdentity = "Identity";
inline constexpr const char* kGetTypOp = "GetTypOp";
inline constexpr const char* kInitFlag = "InitFlag";
inline constexpr const char* kPointCompo = "PointCompo";
inline constexpr const char* kGetCompo = "GetCompo";
inline constexpr const char* kDonneCompo = "DonneCompo";
inline constexpr const char* kImagCompo = "ImagCompo";
inline constexpr const char* kSupImage = "SupImage";
inline constexpr const char* kMakeCompo = "MakeCompo";
inline constexpr const char* kChangeCompo = "ChangeCompo";
inline constexpr const char* kCalCompo = "CalCompo";
inline constexpr const char* kCtlValCompo = "CtlValCompo";
inline constexpr const char* kPrintCompo = "PrintCompo";
inline constexpr const char* kInitParCompo = "InitParCompo";
inline constexpr const char* kRInCompo = "RInCompo";
}  // namespace host::entry_names
