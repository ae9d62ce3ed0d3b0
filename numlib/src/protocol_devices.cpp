/*
 * Turns the solver's requests about a branch into calls of the device function that the block's
 * table holds for it, and turns the raw answers into typed results. Each request goes through one
 * shared matrix: inputs are written to its input row, Call clears the answer row and runs the
 * device, and the results are read back at once, because the next call overwrites them.
 * Description, equation, corner search and accept differ only in operation code, inputs and the
 * checks on the answer.
 */
#include "numlib/src/protocol_devices.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "numlib/src/run_context.h"

namespace numlib {
namespace {

// Appends a device's text, making sure that it ends with ";".
void AppendReport(std::u16string& reports, std::u16string_view text) {
  if (text.empty()) return;
  reports.append(text);
  // AppendTexts cuts a long report after its last ";", so an unterminated text would be dropped or
  // run into the next one.
  if (reports.back() != u';') reports.push_back(u';');
}

}  // namespace

AnswerMatrix::AnswerMatrix() {
  host::ResizeHostArray(matrix_, 2);
  host::ResizeHostArray(matrix_.At(0), kAnswerEntries);
  host::ResizeHostArray(matrix_.At(1), kInputEntries);
}

AnswerMatrix::~AnswerMatrix() {
  // The rows go first, since they are reached through the outer array.
  for (int64_t r = 0; r < matrix_.Count(); ++r) host::FreeHostArray(matrix_.At(r));
  host::FreeHostArray(matrix_);
}

ProtocolDevices::ProtocolDevices(TBlockPar& block, const std::vector<int>& recordOf, AnswerMatrix& ty)
    : block_(block), recordOf_(recordOf), ty_(ty), startV_(&block.Vm), startI_(&block.Par) {}

void ProtocolDevices::UseStartPoint(TI* voltages, TI* currents) {
  // Only the pointer is kept, so the caller's arrays must outlive these calls; null falls back to
  // the block's own start values.
  startV_ = voltages != nullptr ? voltages : &block_.Vm;
  startI_ = currents != nullptr ? currents : &block_.Par;
}

bool ProtocolDevices::Call(uint16_t op, int k, double time, double h, char16_t* text, int32_t units,
                           int16_t& ok) {
  TCalCompo fn = block_.TAdr.At(k);
  if (fn == nullptr) return false;
  const std::span<double> answer = CheckedSpan(ty_.Answer(), kAnswerEntries);
  // Entries a device leaves unwritten then read as 0 instead of the previous device's answer.
  std::fill(answer.begin(), answer.end(), 0.0);
  double iq = 0.0;
  ok = 0;
  const Boolean def = 1;
  return fn(op, block_.Pa, block_.PR, block_.NumLg, block_.PD, recordOf_.at(static_cast<std::size_t>(k)),
            &block_.Aj, &block_.Vj, &iq, startV_, k, startI_, &block_.Par2, time, block_.VTa, h,
            def, text, units, ty_.Variable(), &ok, block_.Parms, block_.iB) != 0;
}

bool ProtocolDevices::Describe(int k, DeviceDescription& out) {
  int16_t ok = 0;
  if (!Call(kOpDescribe, k, block_.Dxt, block_.T, nullptr, 0, ok)) return false;
  const TI& a = ty_.Answer();
  JunctionData& j = out.junction;
  j.nVt = a.At(5);
  j.is = a.At(6);
  j.rs = a.At(7);
  j.bv = a.At(8);
  // A device that leaves this entry at 0 gets the accept call; only an exact 1 opts out.
  out.needsAccept = a.At(kAnswerNoAccept) != 1.0;
  out.fixed = FixedEquationOf(a.At(kAnswerFixedKind), a.At(kAnswerFixedValue));
  // A NaN fails these comparisons too, so it is refused like a negative value.
  return j.nVt >= 0.0 && j.rs >= 0.0 && j.bv >= 0.0;
}

bool ProtocolDevices::Equation(int k, const EquationRequest& request, BranchEquation& out) {
  TI& in = ty_.Input();
  in.At(0) = request.coefficients.c0;
  in.At(1) = request.coefficients.c1;
  in.At(2) = request.coefficients.c2;
  in.At(3) = request.coefficients.h;
  in.At(4) = request.junctionVoltage;
  in.At(5) = request.limited ? 1.0 : 0.0;
  in.At(kInputDisplayStep) = request.displayStep;
  int16_t ok = 0;
  if (!Call(request.timeZero ? kOpTimeZero : kOpLoad, k, request.time, request.coefficients.h, nullptr, 0, ok))
    return false;
  if (ok != kOkNorton && ok != kOkThevenin) return false;
  const TI& a = ty_.Answer();
  out.form = ok == kOkNorton ? BranchForm::kNorton : BranchForm::kThevenin;
  out.value = a.At(0);
  out.source = a.At(1);
  out.coupling = a.At(2);
  out.nonlinear = a.At(4) != 0.0;
  out.controlBranch = -1;
  if (out.coupling != 0.0) {
    const double record = a.At(3);
    if (!(record >= 0.0) || record != std::floor(record) || block_.PR == nullptr) return false;
    // The device names its controlling record, while the solver needs a branch: record 4 with
    // Indice 7 gives controlBranch 7.
    const RComposant& r = block_.PR->At(static_cast<int64_t>(record));
    if (r.Indice < 0 || r.Indice >= static_cast<int>(recordOf_.size())) return false;
    out.controlBranch = r.Indice;
  }
  return true;
}

bool ProtocolDevices::NextCorner(int k, double t, double displayStep, double& corner) {
  corner = INFINITY;
  TI& in = ty_.Input();
  // Equation leaves its coefficients in this same row.
  std::fill(in.Data, in.Data + in.Count(), 0.0);
  in.At(kInputDisplayStep) = displayStep;
  int16_t ok = 0;
  if (!Call(kOpNextCorner, k, t, block_.T, nullptr, 0, ok)) return false;
  // A library that does not know the operation leaves Ok at 0: no corner.
  if (ok != 1) return true;
  const double c = ty_.Answer().At(0);
  // Only a corner strictly after t counts: at t = 0.002 an answer of 0.002 leaves INFINITY, 0.0025
  // is taken.
  if (std::isfinite(c) && c > t) corner = c;
  return true;
}

bool ProtocolDevices::Accept(int k, std::u16string* reports) {
  char16_t* text = nullptr;
  int32_t units = 0;
  if (reports != nullptr) {
    text = ty_.TextBuffer();
    // A device that writes nothing then yields an empty report, not an earlier device's text.
    text[0] = u'\0';
    units = kDeviceTextUnits;
  }
  int16_t ok = 0;
  if (!Call(kOpAccept, k, block_.Dxt, block_.T, text, units, ok)) return false;
  if (reports != nullptr) {
    // The scan is bounded by units, so a text without a terminator is still read within the
    // buffer.
    std::size_t n = 0;
    while (n < static_cast<std::size_t>(units) && text[n] != u'\0') ++n;
    AppendReport(*reports, std::u16string_view(text, n));
  }
  return true;
}

}  // namespace numlib
