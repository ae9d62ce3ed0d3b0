#pragma once
// Junction diode with the Shockley law, series resistance and reverse
// breakdown, evaluated at 27 °C.

#include <optional>
#include <string>
#include <string_view>

namespace lscomp {

struct DiodeParams {
  double is = 1e-14;    // saturation current, A
  double n = 1.0;       // emission coefficient
  double rs = 0.0;      // series resistance, ohm
  double bv = 0.0;      // reverse breakdown voltage, V (0: no breakdown)
  double ibv = 1e-3;    // current at the breakdown voltage, A
};

// Thermal voltage kT/q at 27 °C.
double ThermalVoltage();

// Conductance placed across every junction so that a reverse-biased diode
// never leaves a node floating.
inline constexpr double kDiodeGmin = 1e-12;

// "IS=1e-14 N=1 RS=0 BV=100 IBV=1m"; every key optional, any order, any case.
std::optional<DiodeParams> ParseDiodeParams(std::string_view text, std::string* error = nullptr);

// Junction current and its derivative at junction voltage v (anode minus
// cathode), without the series resistance.
struct JunctionPoint {
  double current;      // A
  double conductance;  // dI/dV, S
};
JunctionPoint JunctionEval(const DiodeParams& p, double v);

// Reverse voltage at which the breakdown current equals IS (0 without
// breakdown): BV lowered so that the reverse current at −BV is about IBV.
double BreakdownKnee(const DiodeParams& p);

}  // namespace lscomp
