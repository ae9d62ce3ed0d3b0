/*
 * Carries numbers between a device's calculation and the TY matrix of its CalCall: inputs are read
 * from row 1, answers go into row 0, and a form or corner flag goes out through ok. A missing
 * matrix or short row ends in host::RangeError, which EpCalCompo turns into a result of 0. The
 * remaining helpers look up the record, its owner and its start values, or format report text.
 */
#include "components/common/branch_equation.h"

#include <cmath>

namespace lscomp {
namespace {

TI& Row(const CalCall& call, int row, int entries) {
  if (call.ty == nullptr) throw host::RangeError("no equation matrix");
  TI& r = call.ty->At(row);
  if (r.Count() < entries) throw host::RangeError("equation row too short");
  return r;
}

}  // namespace

Companion ReadCompanion(const CalCall& call) {
  TI& in = Row(call, 1, kInputEntries);
  Companion c;
  c.c0 = in.At(kInC0);
  c.c1 = in.At(kInC1);
  c.c2 = in.At(kInC2);
  c.h = in.At(kInStep);
  c.junctionV = in.At(kInJunctionV);
  c.limited = in.At(kInLimited) != 0.0;
  return c;
}

void WriteEquation(const CalCall& call, const BranchEquation& eq) {
  // Tested before the row is touched, so a call without ok leaves no half-delivered equation
  // behind.
  if (call.ok == nullptr) throw host::RangeError("no form result");
  TI& out = Row(call, 0, kAnswerEntries);
  out.At(kAnsFirst) = eq.first;
  out.At(kAnsSecond) = eq.second;
  out.At(kAnsCoupling) = eq.coupling;
  // With no coupling the index goes out as 0, so the default control of -1 never reaches the row.
  out.At(kAnsControl) = eq.coupling != 0.0 ? static_cast<double>(eq.control) : 0.0;
  out.At(kAnsNonlinear) = eq.nonlinear ? 1.0 : 0.0;
  *call.ok = static_cast<int16_t>(eq.form);
}

void WriteJunction(const CalCall& call, const JunctionDescription& j) {
  TI& out = Row(call, 0, kAnswerEntries);
  out.At(kAnsJunctionNvt) = j.nvt;
  out.At(kAnsJunctionIs) = j.is;
  out.At(kAnsJunctionRs) = j.rs;
  out.At(kAnsJunctionBv) = j.bv;
}

void WriteNoAccept(const CalCall& call) { Row(call, 0, kAnswerEntries).At(kAnsNoAccept) = 1.0; }

void WriteFixed(const CalCall& call, FixedKind kind, double value) {
  TI& out = Row(call, 0, kAnswerEntries);
  // Row has only vouched for entries 0 to 9, and this pair sits at 10 and 11. A row of 11 is
  // skipped too, so a kind is never written without its value.
  if (out.Count() <= kAnsFixedValue) return;
  out.At(kAnsFixedKind) = static_cast<double>(kind);
  out.At(kAnsFixedValue) = value;
}

// The time shares entry 0 with an equation's first coefficient, so one call can answer with only
// one of them. An infinite or NaN time means no corner and leaves both row and ok untouched.
void WriteCorner(const CalCall& call, double time) {
  if (!std::isfinite(time)) return;
  if (call.ok == nullptr) throw host::RangeError("no form result");
  Row(call, 0, kAnswerEntries).At(kAnsCorner) = time;
  *call.ok = 1;
}

double DisplayStep(const CalCall& call) {
  if (call.ty != nullptr && call.ty->Count() > 1) {
    const TI& in = call.ty->At(1);
    // Tested here rather than through Row because a short row is no error: it selects the fallback
    // below.
    if (in.Count() > kInDisplayStep) {
      const double step = in.At(kInDisplayStep);
      if (step > 0 && std::isfinite(step)) return step;
    }
  }
  // For example, a sub-step of 2e-6 with iB 50 gives 1e-4; an iB of 0 or less counts as 1.
  const double step = call.t * static_cast<double>(call.iB > 0 ? call.iB : 1);
  return step > 0 ? step : 0.0;
}

const RComposant& CallRecord(const CalCall& call) { return host::AtVar(call.r, call.i); }

// Start values are indexed by the branch index i1, whereas CallRecord uses the record index i.
double StartVoltage(const CalCall& call) { return host::AtVar(call.vm, call.i1); }

double StartCurrent(const CalCall& call) { return host::AtVar(call.par, call.i1); }

void AppendReport(const CalCall& call, std::u16string_view text) {
  if (call.ano == nullptr || call.n < 1) return;
  const size_t capacity = static_cast<size_t>(call.n);
  size_t used = 0;
  while (used < capacity && call.ano[used] != u'\0') ++used;
  if (used >= capacity) return;  // no terminator: leave the buffer alone
  // One unit is held back for the terminator: with capacity 8 and 3 units used, room is 4, so the
  // zero lands at index 7 at the latest.
  const size_t room = capacity - 1 - used;
  const size_t n = text.size() < room ? text.size() : room;
  for (size_t k = 0; k < n; ++k) call.ano[used + k] = text[k];
  call.ano[used + n] = u'\0';
}

std::u16string DecimalText(uint32_t value) {
  std::u16string digits;
  // The test comes last so that 0 still yields one digit.
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return digits;
}

const AComposant& OwnerOf(const CalCall& call, const RComposant& r) {
  return host::AtVar(call.a, r.AffiCompo);
}

}  // namespace lscomp
