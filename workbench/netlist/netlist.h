// A circuit as the workbench reads it from a SPICE netlist: elements with
// their nodes and values, diode models, the transient analysis and the
// instrument settings kept in "*@" comment lines.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wb {

// Node name of the ground ("0" and "gnd" both stand for it).
inline constexpr const char* kGroundNode = "0";

// Time function of an independent source. The arguments are kept as written
// (after scaling), missing trailing ones are absent: their defaults depend
// on the display step and belong to the component that evaluates them. The
// defaults that depend on the .tran line are filled in on reading: a SIN
// frequency of 0 or left out is 1 / the .tran stop time; a PULSE rise or fall
// time, an EXP time constant or TD2 of 0 or left out are the .tran step.
struct SourceWave {
  enum class Kind { None, Pulse, Sin, Pwl, Exp };
  Kind kind = Kind::None;
  std::vector<double> args;  // PULSE 2..8 values, SIN 2..6, PWL an even count >= 2, EXP 2..6
  double pwlDelay = 0;                // PWL TD=: every point later by this
  std::optional<double> pwlRepeat;    // PWL R=: the time from which the points repeat after the last
};

struct SourceValue {
  double dc = 0;     // the DC value: as given, else the time function's value at time 0
  SourceWave wave;   // optional time function
};

// One element line of the netlist.
struct Element {
  enum class Kind { Resistor, Capacitor, Inductor, VoltageSource, CurrentSource, Diode,
                    Coupling, CurrentControlledCurrent, VoltageControlledVoltage,
                    VoltageControlledCurrent, CurrentControlledVoltage };
  Kind kind = Kind::Resistor;
  std::string name;                // as written, e.g. "R1", "VIns3"
  std::vector<std::string> nodes;  // lower-case node names; ground is kGroundNode (E, G: out+ out- c+ c-)
  double value = 0;                // R ohms, C farads, L henries, K coupling, F E G H gain
  std::optional<double> ic;        // C initial voltage or L initial current (IC=; for C also from .ic)
  bool icFromNodes = false;        // C: ic taken from the .ic node voltages, IC= left out
  SourceValue source;              // V and I
  std::string model;               // D: model name, lower case
  double area = 1;                 // D: area factor
  std::vector<std::string> refs;   // K: the two inductors; F, H: the controlling source (lower case)
  std::string text;                // the statement's value part as written (after the nodes)
  int line = 0;                    // line number of the statement's first line
};

// A ".model NAME D(...)" statement.
struct Model {
  std::string name;  // lower case
  std::string type;  // lower case ("d")
  std::vector<std::pair<std::string, double>> params;  // lower-case keys, in order
  std::string text;  // the parameter list as written, without the parentheses
  int line = 0;
};

// One "V(node)=value" of an ".ic" line: a node's voltage at time 0. As a
// simulator does with uic, it gives each capacitor without IC= its initial
// voltage: the difference of its nodes' values, 0 V for a node not named.
struct NodeVoltage {
  std::string node;  // lower case, ground kGroundNode
  double volts = 0;
  int line = 0;
};

struct Transient {
  double step = 0;  // .tran print step, seconds
  double stop = 0;  // .tran stop time, seconds
  double start = 0;  // .tran start time, seconds: the run shows and keeps every step from 0 all the same
  bool uic = false;  // "uic" given: the run starts from the initial conditions, not a DC solution
  int line = 0;
};

// Kept settings of one instrument, read from "*@ Ins3 timebase=12 range=5 divide=1".
struct InstrumentSettings {
  std::string designator;         // "Ins3" as written
  std::optional<int> timebase;    // time-base dial position 0 .. 26
  std::optional<int> range;       // current-range dial position 0 .. 17
  std::optional<bool> divide;     // range division button down
  int line = 0;                   // line of the comment in the file
};

// A temperature a simulator would use: the one it simulates at (".temp 50"
// or ".options temp=50") or the one the model parameters were measured at
// (".options tnom=50").
struct Temperature {
  double celsius = 27;
  std::string written;  // how the netlist sets it, for messages: ".temp 50", ".options tnom=50"
  int line = 0;
};

struct Netlist {
  std::string title;
  std::vector<Element> elements;
  std::vector<Model> models;
  std::optional<Transient> tran;
  std::vector<NodeVoltage> nodeVoltages;  // the .ic lines', in order
  std::optional<Temperature> temperature;         // the last .temp or .options temp=
  std::optional<Temperature> nominalTemperature;  // the last .options tnom=
  std::vector<InstrumentSettings> settings;
};

// A fault of the input, located by its line.
struct NetlistError {
  int line = 0;
  std::string what;
};

}  // namespace wb
