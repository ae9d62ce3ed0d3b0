#pragma once
// The branch equation a device hands to the numerical library from its
// CalCompo, and what the library hands in. Branch voltage v = V(end 0) −
// V(end 1); branch current i flows from end 0 through the element to end 1.
//
// Operations: 1 describe (junction data, whether accept may be left out),
// 2 equation at time zero with every storage element at its initial
// condition, 3 companion equation at the end of the sub-step, 4 accept a
// converged sub-step, 5 the first corner of the equation's course after the
// time given. Answers go into row 0 of the TY matrix, inputs come in row 1.

#include <cstdint>
#include <string>
#include <string_view>

#include "components/common/module_desc.h"

namespace lscomp {

inline constexpr uint16_t kOpDescribe = 1;
inline constexpr uint16_t kOpTimeZero = 2;
inline constexpr uint16_t kOpLoad = 3;
inline constexpr uint16_t kOpAccept = 4;
inline constexpr uint16_t kOpNextCorner = 5;

// Answer row: entries of TY row 0.
inline constexpr int kAnsFirst = 0;       // G (Norton) or R (Thevenin)
inline constexpr int kAnsSecond = 1;      // J (Norton) or E (Thevenin)
inline constexpr int kAnsCoupling = 2;    // K on the controlling record's current
inline constexpr int kAnsControl = 3;     // record index of the controlling record
inline constexpr int kAnsNonlinear = 4;   // 1 when the answer depends on the iterate
inline constexpr int kAnsJunctionNvt = 5; // describe: n·Vt, > 0 marks a junction
inline constexpr int kAnsJunctionIs = 6;  // describe: saturation current
inline constexpr int kAnsJunctionRs = 7;  // describe: series resistance folded in
inline constexpr int kAnsJunctionBv = 8;  // describe: breakdown voltage, 0 for none
inline constexpr int kAnsNoAccept = 9;    // describe: 1 when accept does nothing
inline constexpr int kAnsCorner = 0;      // next corner: its time (Ok 1)
inline constexpr int kAnswerEntries = 10;
// Describe, when the library's row holds them: the kind of load answer the
// library may form itself (FixedKind) and the capacitance or inductance.
inline constexpr int kAnsFixedKind = 10;
inline constexpr int kAnsFixedValue = 11;
// Input row: entries of TY row 1.
inline constexpr int kInC0 = 0;
inline constexpr int kInC1 = 1;
inline constexpr int kInC2 = 2;
inline constexpr int kInStep = 3;
inline constexpr int kInJunctionV = 4;
inline constexpr int kInLimited = 5;
inline constexpr int kInputEntries = 6;
// Input entry 6, when the library's row holds it: the display step.
inline constexpr int kInDisplayStep = 6;

// Form of an equation (the value written through Ok).
enum class Form : int16_t {
  kNorton = 1,    // i = G·v + J + K·i_m
  kThevenin = 2,  // v = R·i + E + K·i_m
};

struct BranchEquation {
  Form form = Form::kNorton;
  double first = 0;       // G or R
  double second = 0;      // J or E
  double coupling = 0;    // K
  int32_t control = -1;   // record index m of the controlling record (used when K ≠ 0)
  bool nonlinear = false;
};

// What a record's load answer is, told in describe so that the library may
// form it without asking: always the same (a resistor, a fixed gain), or the companion
// equation of a plain capacitor (G = c0·C, J = c1·C·vn + c2·in) or inductor
// (R = c0·L, E = c1·L·in + c2·vn) from the coefficients and the start point.
enum class FixedKind { kNone = 0, kConstant = 1, kCapacitor = 2, kInductor = 3 };

// Integration coefficients: y'(t+h) ≈ c0·y(t+h) + c1·y(t) + c2·y'(t).
struct Companion {
  double c0 = 0, c1 = 0, c2 = 0, h = 0;
  double junctionV = 0;   // junction branches: the voltage to linearise at
  bool limited = false;
};

struct JunctionDescription {
  double nvt = 0, is = 0, rs = 0, bv = 0;
};

// Reads the library's input row.
Companion ReadCompanion(const CalCall& call);
// Writes an equation into the answer row and its form through Ok.
void WriteEquation(const CalCall& call, const BranchEquation& eq);
// Writes the junction description of the describe operation.
void WriteJunction(const CalCall& call, const JunctionDescription& j);
// Describe: says that this record does nothing when a step is accepted.
void WriteNoAccept(const CalCall& call);
// Describe: says what the load answer is (value: C or L), when the library's
// answer row has room for it (an older library's has not).
void WriteFixed(const CalCall& call, FixedKind kind, double value);
// Next corner: answers its time (Ok 1); a record without a corner after the
// time leaves the answer alone.
void WriteCorner(const CalCall& call, double time);
// The display step: the library's input entry 6 when its row holds one,
// else (an older library) the sub-step times the sub-steps per display step.
double DisplayStep(const CalCall& call);

// The record CalCompo is asked about, and its branch's start-of-sub-step
// voltage and current. All checked; throw host::RangeError.
const RComposant& CallRecord(const CalCall& call);
double StartVoltage(const CalCall& call);
double StartCurrent(const CalCall& call);

// The placed component that a record belongs to.
const AComposant& OwnerOf(const CalCall& call, const RComposant& r);

// Appends a report text to the accept operation's buffer (nothing when the
// call has none), cut so that the buffer stays zero-terminated.
void AppendReport(const CalCall& call, std::u16string_view text);

// Decimal digits of a number ("12").
std::u16string DecimalText(uint32_t value);

}  // namespace lscomp
