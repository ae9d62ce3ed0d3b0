// The numerical library's functions, looked up by name in the module that
// PElectro kept (host::NumericalLibrary()) at every use. Every flag result
// means failure when true (non-zero).
#pragma once

#include <cstdint>
#include <string>

#include "host/records.h"
#include "plat/types.h"

extern "C" {
// Mutex handle that serialises Newton, FuncCompo and CalCirLin calls.
typedef plat::MutexHandle (*TMathLock)();
// Mesh matrix TC from the incidence matrix TA. Arguments: var TA; highest
// branch index b; highest vertex number - 1; var TC (zero); b - highest vertex number.
typedef Boolean (*TCycMat)(TA* incidence, int32_t highestBranch, int32_t highestVertexMinus1,
                           TA* mesh, int32_t branchesMinusVertices);
// One Newton iteration on the block; true asks for one more (not converged).
typedef Boolean (*TNewton)(TBlockPar* block);
// Arguments: address of a copy of the block; operation (5 or 6); record
// index; var Ai; var iq; branch index; true; text buffer (5000 units, empty
// on entry); 5000; var Ok. The buffer returns report texts each ended by ";".
typedef Boolean (*TFuncCompo)(TBlockPar* blockCopy, uint16_t operation, int32_t recordIndex,
                              TI* Ai, double* iq, int32_t branchIndex, Boolean flag,
                              char16_t* text, int32_t textUnits, int16_t* Ok);
// Linear solution of one step: block; -1; 0.0. 32-bit flag.
typedef int32_t (*TCalCirLin)(TBlockPar* block, int32_t mode, double value);
// Zero-terminated text of a value: value; buffer (5000 units); 5000.
typedef void (*TFloatToStrElc)(double value, char16_t* text, int32_t textUnits);
}

namespace outside {

// Size of the text buffers passed to FuncCompo and FloatToStrElc, in code units.
inline constexpr int32_t kNumlibTextUnits = 5000;

// Exported names.
inline constexpr const char* kMathLock = "MathLock";
inline constexpr const char* kCycMat = "CycMat";
inline constexpr const char* kNewton = "Newton";
inline constexpr const char* kFuncCompo = "FuncCompo";
inline constexpr const char* kCalCirLin = "CalCirLin";
inline constexpr const char* kFloatToStrElc = "FloatToStrElc";

// Error numbers of a missing function's report.
inline constexpr int kErrFloatToStrElcRange = 1;     // range dial or division button
inline constexpr int kErrFloatToStrElcPosition = 3;  // position dial
inline constexpr int kErrCycMat = 4;
inline constexpr int kErrMathLock = 5;
inline constexpr int kErrCalCirLin = 6;
inline constexpr int kErrNewton = 6;
inline constexpr int kErrFuncCompo = 7;

// [any thread] Address exported under `name` by the numerical library, or
// nullptr when it has none or no numerical library is known.
void* FindNumlibFunction(const char* name);

// Report text of a missing function: "<name>=nil, error = <number>".
std::u16string MissingFunctionText(const char* name, int errorNumber);

// [any thread] Looks the function up; when it is missing, sends the 0101
// error report (lParam 0) to the host and returns nullptr. No lock may be
// held by the caller (the report sends window messages).
void* FindNumlibFunctionOrReport(const char* name, int errorNumber);

// Typed look-ups that report a missing function (see above).
TMathLock GetMathLock();
TCycMat GetCycMat();
TNewton GetNewton();
TFuncCompo GetFuncCompo();
TCalCirLin GetCalCirLin();
// errorNumber: kErrFloatToStrElcRange or kErrFloatToStrElcPosition.
TFloatToStrElc GetFloatToStrElc(int errorNumber);

}  // namespace outside
