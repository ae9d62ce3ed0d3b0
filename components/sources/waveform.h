#pragma once
// Time functions of independent sources, with the parameter meanings of
// netlist simulators: PULSE, SIN and PWL, and the plain DC value.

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

// PWL(T1 V1 T2 V2 ...): straight lines between the points, V1 before T1 and
// the last value after the last time. At a repeated time the value jumps
// just after it.
struct PwlWave {
  std::vector<std::pair<double, double>> points;
};

using Waveform = std::variant<std::monostate, PulseWave, SinWave, PwlWave>;

// What a source's value text describes: a DC value and, optionally, a time
// function that replaces it during the transient solution.
struct SourceDescription {
  double dc = 0;
  Waveform wave;
};

double PulseValue(const PulseWave& w, double t, double tstep);
double SinValue(const SinWave& w, double t);
double PwlValue(const PwlWave& w, double t);

// The source's value at time t; `tstep` stands in for a rise or fall time
// left at 0.
double SourceValue(const SourceDescription& s, double t, double tstep);

// The first corner of the time function strictly after time t: a time where
// its course changes abruptly (the ends of a PULSE's edges, a PWL point, the
// start of a delayed SIN); +infinity for none. `tstep` as for the value.
double PulseNextCorner(const PulseWave& w, double t, double tstep);
double SinNextCorner(const SinWave& w, double t);
double PwlNextCorner(const PwlWave& w, double t);
double SourceNextCorner(const SourceDescription& s, double t, double tstep);

// Parses "5", "DC 5", "PULSE(...)", "SIN(...)", "PWL(...)", optionally
// preceded by a DC value and with an ignored "AC mag [phase]". On failure
// `error` (when given) receives a short English reason.
std::optional<SourceDescription> ParseSource(std::string_view text, std::string* error = nullptr);

}  // namespace lscomp
