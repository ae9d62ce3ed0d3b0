// Source time functions and the parsing of a source's value text.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <string>

#include "components/sources/waveform.h"

namespace lscomp {
namespace {

struct TimeCase {
  const char* text;
  double t;
  double tstep;
  double expected;
};

void ExpectValues(std::span<const TimeCase> cases) {
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.t));
    std::string error;
    const std::optional<SourceDescription> source = ParseSource(c.text, &error);
    ASSERT_TRUE(source) << error;
    EXPECT_NEAR(SourceValue(*source, c.t, c.tstep), c.expected, 1e-9);
  }
}

// Values as a netlist simulator gives them (checked against one for the
// delayed SIN with phase, a PULSE with zero edges, and a repeated PWL time).
TEST(Waveform, ValuesOverTime) {
  const TimeCase cases[] = {
      // DC in its forms.
      {"5", 1.0, 0, 5.0},
      {"DC 5", 1.0, 0, 5.0},
      {"dc=-2", 0.0, 0, -2.0},
      {"DC 3 AC 1 0", 0.5, 0, 3.0},
      // PULSE(V1 V2 TD TR TF PW PER): delay, rising edge, top, falling edge, period.
      {"PULSE(0 5 1m 1m 2m 3m 10m)", 0.0, 0, 0.0},
      {"PULSE(0 5 1m 1m 2m 3m 10m)", 1e-3, 0, 0.0},
      {"PULSE(0 5 1m 1m 2m 3m 10m)", 1.5e-3, 0, 2.5},
      {"PULSE(0 5 1m 1m 2m 3m 10m)", 2e-3, 0, 5.0},
      {"PULSE(0 5 1m 1m 2m 3m 10m)", 5e-3, 0, 5.0},
      {"PULSE(0 5 1m 1m 2m 3m 10m)", 6e-3, 0, 2.5},
      {"PULSE(0 5 1m 1m 2m 3m 10m)", 7e-3, 0, 0.0},
      {"PULSE(0 5 1m 1m 2m 3m 10m)", 11.5e-3, 0, 2.5},  // next period
      {"PULSE(0 5 1m 1m 2m 3m 10m)", 15e-3, 0, 5.0},
      // NP limits the number of pulses.
      {"PULSE(0 5 0 1m 1m 3m 10m 1)", 12e-3, 0, 0.0},
      {"PULSE(0 5 0 1m 1m 3m 10m 2)", 12e-3, 0, 5.0},
      // Zero edges take one time step; zero width and period last forever.
      {"PULSE(0 5 1m 0 0 0 0)", 1.05e-3, 0.1e-3, 2.5},
      {"PULSE(0 5 1m 0 0 0 0)", 1.1e-3, 0.1e-3, 5.0},
      {"PULSE(0 5 1m 0 0 0 0)", 1.0, 0.1e-3, 5.0},
      {"PULSE(0 5 1m)", 2e-3, 0, 5.0},  // no step known: an ideal edge
      {"PULSE(1 -1)", 0.0, 0, 1.0},
      {"PULSE(1 -1)", 1e-9, 0, -1.0},
      // Without parentheses and with commas.
      {"pulse 0, 5, 0, 1u, 1u, 1u, 4u", 4.5e-6, 0, 2.5},
      // SIN(VO VA FREQ TD THETA PHASE): offset, delay holding the phase, damping.
      {"SIN(1 2 1k)", 0.25e-3, 0, 3.0},
      {"SIN(1 2 1k)", 0.75e-3, 0, -1.0},
      {"SIN(1 2 1k 1m 0 90)", 0.5e-3, 0, 3.0},
      {"SIN(1 2 1k 1m 0 90)", 1.1e-3, 0, 1.0 + 2.0 * std::cos(0.2 * std::numbers::pi)},
      {"SIN(0 1 1k 0 1000)", 0.25e-3, 0, std::exp(-0.25)},
      {"SIN(0 1 0 0 0 30)", 5.0, 0, 0.5},
      // PWL: hold before the first and after the last point, jump at a repeated time.
      {"PWL(1m 1 2m 3 2m 5 3m 0)", 0.0, 0, 1.0},
      {"PWL(1m 1 2m 3 2m 5 3m 0)", 1.5e-3, 0, 2.0},
      {"PWL(1m 1 2m 3 2m 5 3m 0)", 2e-3, 0, 3.0},
      {"PWL(1m 1 2m 3 2m 5 3m 0)", 2.5e-3, 0, 2.5},
      {"PWL(1m 1 2m 3 2m 5 3m 0)", 9.0, 0, 0.0},
      {"PWL(0 7)", 3.0, 0, 7.0},
      // TD= shifts the points; R= repeats them from one of the times on.
      {"PWL(0 0 1m 2 2m 0) TD=1m", 0.5e-3, 0, 0.0},
      {"PWL(0 0 1m 2 2m 0) TD=1m", 1.5e-3, 0, 1.0},
      {"PWL(0 0 1m 2 2m 0) TD=1m", 3.5e-3, 0, 0.0},
      {"PWL(0 0 1m 2 2m 0) r=0", 2.5e-3, 0, 1.0},
      {"PWL(0 0 1m 2 2m 0) r=0", 7.5e-3, 0, 1.0},
      {"PWL(0 0 1m 2 2m 0) r=0", 8.25e-3, 0, 0.5},
      {"pwl(0 0 1m 2 2m 0) td=1m r=1m", 3.5e-3, 0, 1.0},
      {"PWL(0 0 1m 2 2m 0) R = 1m TD = 1m", 4.25e-3, 0, 1.5},
      // A DC value before a time function is replaced by it.
      {"DC 9 PWL(0 0 1 1)", 0.5, 0, 0.5},
      {"DC 9 EXP(0 5 10u 5u 20u 3u)", 0.0, 0, 0.0},
  };
  ExpectValues(cases);
}

// EXP(V1 V2 TD1 TAU1 TD2 TAU2) before TD1, on its rise, after TD2, and with
// the delays in the other order or equal (checked against a netlist
// simulator where TD1 is given: it starts a TD1 left at 0 one time step late).
TEST(Waveform, ExpValuesOverTime) {
  const TimeCase cases[] = {
      {"EXP(0 5 10u 5u 20u 3u)", 0.0, 0, 0.0},
      {"EXP(0 5 10u 5u 20u 3u)", 10e-6, 0, 0.0},
      {"EXP(0 5 10u 5u 20u 3u)", 15e-6, 0, 3.16060279414},  // one TAU1 into the rise
      {"EXP(0 5 10u 5u 20u 3u)", 20e-6, 0, 4.32332358382},  // at TD2 still on the rise
      {"EXP(0 5 10u 5u 20u 3u)", 26e-6, 0, 0.472865396291},
      {"EXP(0 5 10u 5u 20u 3u)", 1.0, 0, 0.0},               // back to V1
      {"exp 2, -3, 1m, 1m, 5m, 2m", 3e-3, 0, -2.32332358382},
      {"EXP(2 -3 1m 1m 5m 2m)", 7e-3, 0, 0.172996555026},
      // TD2 before TD1: V1 up to TD1, then both terms at once.
      {"EXP(0 5 10u 5u 4u 3u)", 5e-6, 0, 0.0},
      {"EXP(0 5 1e-5 5u 4u 3u)", 1e-5, 0, 0.0},  // at TD1 itself still V1
      {"EXP(0 5 10u 5u 4u 3u)", 10.005e-6, 0, -4.3194529377},
      {"EXP(0 5 10u 5u 4u 3u)", 13e-6, 0, -2.49512283863},
      // TD2 at TD1 with equal time constants: the terms cancel.
      {"EXP(1 5 10u 5u 10u 5u)", 12e-6, 0, 1.0},
      // Left out or 0: TD1 0, TAU1 and TAU2 one time step, TD2 TD1 + one step.
      {"EXP(0 5)", 0.5e-6, 1e-6, 1.96734670144},
      {"EXP(0 5)", 3e-6, 1e-6, 0.427741074344},
      {"EXP(0 5 0 0 0 0)", 3e-6, 1e-6, 0.427741074344},
      {"EXP(0 5 10u 5u 0 3u)", 11.005e-6, 1e-6, 0.902111449485},
      {"EXP(0 5 10u 5u 0 3u)", 11.005e-6, 2e-6, 5.0 * (1.0 - std::exp(-1.005 / 5.0))},
  };
  ExpectValues(cases);
}

TEST(Waveform, RejectsMalformedValues) {
  const char* bad[] = {
      "",                       // nothing
      "DC",                     // DC without value
      "5 6",                    // two DC values
      "PULSE(0)",               // too few
      "PULSE(0 5 0 0 0 0 0 0 0)",  // too many
      "PULSE(0 5 -1m)",         // negative delay
      "SIN(1)",                 // too few
      "SIN(0 1 -1k)",           // negative frequency
      "PWL(0 1 1)",             // odd count
      "PWL(2 1 1 0)",           // time going back
      "PWL()",                  // no points
      "PWL(0 0 1m 1) R=0.5m",   // repeating from a time not in the list
      "PWL(0 0 1m 1) R=1m",     // from the last time: nothing to repeat
      "PWL(0 0 1m 1) TD=-1m",   // negative delay
      "PWL(0 0 1m 1) TD=x",     // not a number
      "SIN(0 1 1k) PULSE(0 1)", // two functions
      "EXP(0)",                 // too few
      "EXP(0 1 0 1m 2m 1m 0)",  // too many
      "EXP(0 1 0 -1m)",         // negative time constant
      "EXP(0 1 1m 1m -2m)",     // negative second delay
      "SFFM(0 1 1k 5 100)",     // unknown function
      "AC",                     // AC without magnitude
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(ParseSource(text, &error));
    EXPECT_FALSE(error.empty());
  }
}

// The first corner after t: every end of a PULSE's edges in each cycle up
// to NP (a zero edge lasting tstep), a PWL point, a delayed SIN's start,
// the starts of an EXP's terms.
TEST(Waveform, NextCorner) {
  const TimeCase cases[] = {
      // PULSE(0 5 1m 1m 2m 3m 10m): corners 1m, 2m, 5m, 7m, then +10m each.
      {"PULSE(0 5 1m 1m 2m 3m 10m)", 0.0, 0, 1e-3},
      {"PULSE(0 5 1m 1m 2m 3m 10m)", 1e-3, 0, 2e-3},
      {"PULSE(0 5 1m 1m 2m 3m 10m)", 4e-3, 0, 5e-3},
      {"PULSE(0 5 1m 1m 2m 3m 10m)", 6e-3, 0, 7e-3},
      {"PULSE(0 5 1m 1m 2m 3m 10m)", 7e-3, 0, 11e-3},
      {"PULSE(0 5 1m 1m 2m 3m 10m)", 95.5e-3, 0, 97e-3},
      {"PULSE(0 5 0 1m 1m 3m 10m 1)", 5e-3, 0, INFINITY},  // one pulse only
      {"PULSE(0 5 0 1m 1m 3m 10m 2)", 5e-3, 0, 10e-3},
      {"PULSE(0 5 1m 0 0 0 0)", 1e-3, 0.1e-3, 1.1e-3},     // a zero edge lasts tstep
      {"PULSE(0 5 1m 0 0 0 0)", 1.1e-3, 0.1e-3, INFINITY},  // then high forever
      {"PULSE(2 2 1m 1m 1m 1m 5m)", 0.0, 0, INFINITY},     // no change, no corner
      {"SIN(0 1 1k 2m)", 0.0, 0, 2e-3},
      {"SIN(0 1 1k 2m)", 2e-3, 0, INFINITY},
      {"SIN(0 1 1k)", 0.0, 0, INFINITY},
      {"SIN(1 0 1k 2m)", 0.0, 0, INFINITY},
      {"PWL(1m 1 2m 3 2m 5 3m 0)", 0.0, 0, 1e-3},
      {"PWL(1m 1 2m 3 2m 5 3m 0)", 1e-3, 0, 2e-3},
      {"PWL(1m 1 2m 3 2m 5 3m 0)", 2e-3, 0, 3e-3},
      {"PWL(1m 1 2m 3 2m 5 3m 0)", 3e-3, 0, INFINITY},
      // Shifted by TD; repeated from R on: the points of each repetition.
      {"PWL(0 0 1m 2 2m 0) TD=1m", 0.5e-3, 0, 1e-3},
      {"PWL(0 0 1m 2 2m 0) TD=1m", 2.5e-3, 0, 3e-3},
      {"PWL(0 0 1m 2 2m 0) TD=1m", 3e-3, 0, INFINITY},
      {"PWL(0 0 1m 2 2m 0) R=0", 2e-3, 0, 3e-3},
      {"PWL(0 0 1m 2 2m 0) R=0", 3e-3, 0, 4e-3},
      {"PWL(0 0 1m 2 2m 0) R=0", 40.5e-3, 0, 41e-3},
      {"PWL(0 0 1m 2 2m 0) TD=1m R=1m", 3e-3, 0, 4e-3},
      {"PWL(0 0 1m 2 2m 0) TD=1m R=1m", 3.5e-3, 0, 4e-3},
      // EXP: TD1 and TD2 (TD1 + one step when left out); a TD2 before TD1
      // starts at TD1 too.
      {"EXP(0 5 10u 5u 20u 3u)", 0.0, 0, 10e-6},
      {"EXP(0 5 10u 5u 20u 3u)", 10e-6, 0, 20e-6},
      {"EXP(0 5 10u 5u 20u 3u)", 20e-6, 0, INFINITY},
      {"EXP(0 5 10u 5u 0 3u)", 10e-6, 1e-6, 11e-6},
      {"EXP(0 5)", 0.0, 1e-6, 1e-6},
      {"EXP(0 5 10u 5u 4u 3u)", 0.0, 0, 10e-6},
      {"EXP(0 5 10u 5u 4u 3u)", 10e-6, 0, INFINITY},
      {"EXP(3 3 1m 1m 2m 1m)", 0.0, 0, INFINITY},
      {"DC 5", 0.0, 0, INFINITY},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " after " + std::to_string(c.t));
    const auto s = ParseSource(c.text);
    ASSERT_TRUE(s.has_value());
    const double got = SourceNextCorner(*s, c.t, c.tstep);
    if (std::isinf(c.expected))
      EXPECT_TRUE(std::isinf(got)) << got;
    else
      EXPECT_NEAR(got, c.expected, 1e-15);
  }
}

}  // namespace
}  // namespace lscomp
