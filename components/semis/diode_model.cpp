#include "components/semis/diode_model.h"

#include <cmath>

#include "components/common/spice_tokens.h"

namespace lscomp {
namespace {

constexpr double kBoltzmann = 1.38064852e-23;  // J/K
constexpr double kCharge = 1.6021766208e-19;   // C
constexpr double kRoomKelvin = 300.15;         // 27 °C
// Exponent above which exp() is continued by its tangent, so that a wild
// Newton iterate yields a large finite current instead of infinity.
constexpr double kMaxExponent = 80.0;

// e^x and its derivative, continued linearly above kMaxExponent.
struct ExpPoint {
  double value, slope;
};
ExpPoint SafeExp(double x) {
  if (x <= kMaxExponent) {
    const double e = std::exp(x);
    return {e, e};
  }
  const double e = std::exp(kMaxExponent);
  return {e * (1.0 + x - kMaxExponent), e};
}

bool Fail(std::string* error, const char* reason) {
  if (error) *error = reason;
  return false;
}

}  // namespace

double ThermalVoltage() { return kBoltzmann * kRoomKelvin / kCharge; }

std::optional<DiodeParams> ParseDiodeParams(std::string_view text, std::string* error) {
  const std::optional<KeyValues> pairs = ParseKeyValues(text);
  if (!pairs) {
    Fail(error, "diode parameters are KEY=value pairs");
    return std::nullopt;
  }
  DiodeParams p;
  for (const auto& [key, value] : *pairs) {
    if (key == "is") p.is = value;
    else if (key == "n") p.n = value;
    else if (key == "rs") p.rs = value;
    else if (key == "bv") p.bv = value;
    else if (key == "ibv") p.ibv = value;
    else {
      Fail(error, "unknown diode parameter");
      return std::nullopt;
    }
  }
  if (!(p.is > 0) || !(p.n > 0) || p.rs < 0 || p.bv < 0 || !(p.ibv > 0)) {
    Fail(error, "diode parameters out of range");
    return std::nullopt;
  }
  return p;
}

JunctionPoint JunctionEval(const DiodeParams& p, double v) {
  const double nvt = p.n * ThermalVoltage();
  const ExpPoint fwd = SafeExp(v / nvt);
  double current = p.is * (fwd.value - 1.0) + kDiodeGmin * v;
  double conductance = p.is * fwd.slope / nvt + kDiodeGmin;
  if (p.bv > 0) {
    const double knee = BreakdownKnee(p);
    const ExpPoint rev = SafeExp(-(v + knee) / nvt);
    current -= p.is * rev.value;
    conductance += p.is * rev.slope / nvt;
  }
  return {current, conductance};
}

double BreakdownKnee(const DiodeParams& p) {
  if (!(p.bv > 0)) return 0.0;
  const double nvt = p.n * ThermalVoltage();
  // A breakdown current too small to reach at BV leaves the knee at BV.
  if (p.ibv < p.is * p.bv / nvt) return p.bv;
  const double knee = p.bv - nvt * std::log(1.0 + p.ibv / p.is);
  return knee > 0 ? knee : p.bv;
}

}  // namespace lscomp
