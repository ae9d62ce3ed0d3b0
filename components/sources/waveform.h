#pragma once
// Time functions of independent sources, with the parameter meanings of
// netlist simulators: PULSE, SIN, PWL and EXP, and the plain DC value.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace lscomp {

// PULSE(V1 V2 TD TR TF PW PER NP). A rise or fall time of 0 (or left out)
// means one time step; a pulse width or period of 0 (or left out) means
// "for the rest of the run"; NP 0 (or left out) means no limit of pulses.
struct PulseWave {
  double v1 = 0, v2 = 0, td = 0, tr = 0, tf = 0, pw = 0, per = 0, np = 0;
};

// SIN(VO VA FREQ TD THETA PHASE): VO + VA·e^(−(t−TD)·THETA)·sin(2π·FREQ·(t−TD) + PHASE°),
// held at its value for t = TD before TD. PHASE in degrees.
struct SinWave {
  double vo = 0, va = 0, freq = 0, td = 0, theta = 0, phase = 0;
};

// PWL(T1 V1 T2 V2 ...) [TD=delay] [R=time]: straight lines between the
// points, V1 before T1 and the last value after the last time. At a repeated
// time the value jumps just after it. TD shifts every point by the delay; R,
// one of the times, makes the points from it to the last repeat for ever
// (R=0 with T1 = 0: the whole list).
struct PwlWave {
  std::vector<std::pair<double, double>> points;
  double td = 0;
  bool repeats = false;
  double repeatFrom = 0;  // R: the time the repeated part starts at
};

// EXP(V1 V2 TD1 TAU1 TD2 TAU2): V1 up to TD1, then
// V1 + (V2−V1)·(1 − e^(−(t−TD1)/TAU1)), from TD2 on plus
// (V1−V2)·(1 − e^(−(t−TD2)/TAU2)). A time constant of 0 (or left out) means
// one time step; TD2 0 (or left out) means TD1 plus one time step. A TD2
// before TD1 adds its term, already that far along, at TD1.
struct ExpWave {
  double v1 = 0, v2 = 0, td1 = 0, tau1 = 0, td2 = 0, tau2 = 0;
};

using Waveform = std::variant<std::monostate, PulseWave, SinWave, PwlWave, ExpWave>;

// What a source's value text describes: a DC value and, optionally, a time
// function that replaces it during the transient solution.
struct SourceDescription {
  double dc = 0;
  Waveform wave;
};

double PulseValue(const PulseWave& w, double t, double tstep);
double SinValue(const SinWave& w, double t);
double PwlValue(const PwlWave& w, double t);
double ExpValue(const ExpWave& w, double t, double tstep);

// The source's value at time t; `tstep` stands in for a rise or fall time
// (an EXP time constant or second delay) left at 0.
double SourceValue(const SourceDescription& s, double t, double tstep);

// The first corner of the time function strictly after time t: a time where
// its course changes abruptly (the ends of a PULSE's edges, a PWL point, the
// start of a delayed SIN, the two starts of an EXP); +infinity for none. `tstep` as for the value.
double PulseNextCorner(const PulseWave& w, double t, double tstep);
double SinNextCorner(const SinWave& w, double t);
double PwlNextCorner(const PwlWave& w, double t);
double ExpNextCorner(const ExpWave& w, double t, double tstep);
double SourceNextCorner(const SourceDescription& s, double t, double tstep);

// Parses "5", "DC 5", "PULSE(...)", "SIN(...)", "PWL(...)", "EXP(...)", optionally
// preceded by a DC value and with an ignored "AC mag [phase]". On failure
// `error` (when given) receives a short English reason.
std::optional<SourceDescription> ParseSource(std::string_view text, std::string* error = nullptr);

}  // namespace lscomp
