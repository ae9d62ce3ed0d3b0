#include "components/sources/waveform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lscomp {

double PulseValue(const PulseWave& w, double t, double tstep) {
  const double tr = w.tr > 0 ? w.tr : (tstep > 0 ? tstep : 0.0);
  const double tf = w.tf > 0 ? w.tf : (tstep > 0 ? tstep : 0.0);
  const double pw = w.pw > 0 ? w.pw : INFINITY;
  const double per = w.per > 0 ? w.per : INFINITY;
  double time = t - w.td;
  if (std::isfinite(per) && time > per) {
    const double cycles = std::floor(time / per);
    if (w.np > 0 && cycles >= w.np) return w.v1;
    time -= per * cycles;
  }
  if (time <= 0 || time >= tr + pw + tf) return w.v1;
  if (time >= tr && time <= tr + pw) return w.v2;
  if (time < tr) return w.v1 + (w.v2 - w.v1) * time / tr;
  return w.v2 + (w.v1 - w.v2) * (time - (tr + pw)) / tf;
}

double SinValue(const SinWave& w, double t) {
  const double phase = w.phase * std::numbers::pi / 180.0;
  const double time = t - w.td;
  if (time <= 0) return w.vo + w.va * std::sin(phase);
  return w.vo + w.va * std::exp(-time * w.theta) *
                    std::sin(2.0 * std::numbers::pi * w.freq * time + phase);
}

namespace {

// The length of a repeating PWL's repeated part (0: it does not repeat).
double PwlPeriod(const PwlWave& w) {
  return w.repeats && !w.points.empty() ? w.points.back().first - w.repeatFrom : 0.0;
}

}  // namespace

double PwlValue(const PwlWave& w, double t) {
  if (w.points.empty()) return 0.0;
  t -= w.td;
  // Past the last point a repeating list starts again at R.
  const double period = PwlPeriod(w);
  if (period > 0 && t > w.points.back().first) t = w.repeatFrom + std::fmod(t - w.repeatFrom, period);
  if (t <= w.points.front().first) return w.points.front().second;
  for (size_t k = 0; k + 1 < w.points.size(); ++k) {
    const auto& [t0, v0] = w.points[k];
    const auto& [t1, v1] = w.points[k + 1];
    if (t <= t1) {
      if (t1 <= t0) return v1;
      return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
    }
  }
  return w.points.back().second;
}

namespace {

// The times EXP's two terms start at and their time constants, with the
// values left at 0 replaced by their defaults.
struct ExpTimes {
  double td1, tau1, td2, tau2;
};

ExpTimes ExpTimesOf(const ExpWave& w, double tstep) {
  const double step = tstep > 0 ? tstep : 0.0;
  return {w.td1, w.tau1 > 0 ? w.tau1 : step, w.td2 > 0 ? w.td2 : w.td1 + step, w.tau2 > 0 ? w.tau2 : step};
}

// 1 − e^(−time/tau) for time >= 0; a time constant of 0 (no time step
// known) is an ideal step.
double Rise(double time, double tau) { return tau > 0 ? -std::expm1(-time / tau) : 1.0; }

}  // namespace

double ExpValue(const ExpWave& w, double t, double tstep) {
  const ExpTimes e = ExpTimesOf(w, tstep);
  // At TD1 itself the value is still V1, so that a step ending there sees
  // no part of what starts at it.
  if (t <= e.td1) return w.v1;
  double v = w.v1 + (w.v2 - w.v1) * Rise(t - e.td1, e.tau1);
  if (t > e.td2) v += (w.v1 - w.v2) * Rise(t - e.td2, e.tau2);
  return v;
}

double PulseNextCorner(const PulseWave& w, double t, double tstep) {
  const double tr = w.tr > 0 ? w.tr : (tstep > 0 ? tstep : 0.0);
  const double tf = w.tf > 0 ? w.tf : (tstep > 0 ? tstep : 0.0);
  const double pw = w.pw > 0 ? w.pw : INFINITY;
  const double per = w.per > 0 ? w.per : INFINITY;
  if (w.v1 == w.v2) return INFINITY;
  const double offsets[4] = {0.0, tr, tr + pw, tr + pw + tf};
  // The cycle that holds t, and the one before it (its fall may reach into
  // this one) and after it.
  double first = 0.0;
  if (std::isfinite(per) && t > w.td) first = std::max(0.0, std::floor((t - w.td) / per) - 1.0);
  double best = INFINITY;
  for (double m = first; m < first + 3.0; m += 1.0) {
    if (w.np > 0 && m >= w.np) break;
    const double base = w.td + (std::isfinite(per) ? m * per : 0.0);
    for (double o : offsets) {
      const double c = base + o;
      if (std::isfinite(c) && c > t) best = std::min(best, c);
    }
    if (!std::isfinite(per)) break;
  }
  return best;
}

double SinNextCorner(const SinWave& w, double t) {
  const bool moves = w.va != 0.0 && (w.freq != 0.0 || w.theta != 0.0);
  return moves && w.td > 0 && t < w.td ? w.td : INFINITY;
}

double PwlNextCorner(const PwlWave& w, double t) {
  const double time = t - w.td;
  for (const auto& [tk, vk] : w.points)
    if (tk > time) return tk + w.td;
  const double period = PwlPeriod(w);
  if (!(period > 0)) return INFINITY;
  // The repetition that holds t, and the next one: the points from R on,
  // shifted by whole periods.
  const double first = w.repeatFrom + period * std::floor((time - w.repeatFrom) / period);
  for (const double start : {first, first + period})
    for (const auto& [tk, vk] : w.points)
      if (tk >= w.repeatFrom && start + (tk - w.repeatFrom) > time) return start + (tk - w.repeatFrom) + w.td;
  return INFINITY;
}

double ExpNextCorner(const ExpWave& w, double t, double tstep) {
  if (w.v1 == w.v2) return INFINITY;
  const ExpTimes e = ExpTimesOf(w, tstep);
  if (e.td1 > t) return e.td1;
  // A TD2 before TD1 starts its term at TD1: no corner of its own.
  if (e.td2 > t && e.td2 > e.td1) return e.td2;
  return INFINITY;
}

double SourceNextCorner(const SourceDescription& s, double t, double tstep) {
  struct Visitor {
    double t, tstep;
    double operator()(std::monostate) const { return INFINITY; }
    double operator()(const PulseWave& w) const { return PulseNextCorner(w, t, tstep); }
    double operator()(const SinWave& w) const { return SinNextCorner(w, t); }
    double operator()(const PwlWave& w) const { return PwlNextCorner(w, t); }
    double operator()(const ExpWave& w) const { return ExpNextCorner(w, t, tstep); }
  };
  return std::visit(Visitor{t, tstep}, s.wave);
}

double SourceValue(const SourceDescription& s, double t, double tstep) {
  struct Visitor {
    double t, tstep, dc;
    double operator()(std::monostate) const { return dc; }
    double operator()(const PulseWave& w) const { return PulseValue(w, t, tstep); }
    double operator()(const SinWave& w) const { return SinValue(w, t); }
    double operator()(const PwlWave& w) const { return PwlValue(w, t); }
    double operator()(const ExpWave& w) const { return ExpValue(w, t, tstep); }
  };
  return std::visit(Visitor{t, tstep, s.dc}, s.wave);
}

}  // namespace lscomp
