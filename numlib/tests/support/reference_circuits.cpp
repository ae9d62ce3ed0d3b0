/*
 * Builds the table of comparison circuits, each as netlist text and as a function that adds the
 * same elements to a TestCircuit and returns the branch whose current is compared. The two
 * descriptions are independent, so a changed value, node or polarity must be changed in both. The
 * measured branch is a voltage source, often one of 0 V placed in series as an ammeter, because
 * the netlist side reads its current by the source's name.
 */
#include "numlib/tests/support/reference_circuits.h"

namespace numlib::testing {

std::vector<Reference> ReferenceCircuits() {
  return {
      {"RcStep", "V1 1 0 PULSE(0 1 0 62.5u 62.5u 10 20)\nR1 1 2 1k\nC1 2 0 1u ic=0\n", "i(V1)",
       [](TestCircuit& c) {
         // The pulse width of 10 s outlasts the run of 128 * 62.5 us = 8 ms, so this is a single
         // step, seen over eight time constants of 1 ms.
         const int v = c.AddVoltageSource(1, 0, Waveform::Pulse(0, 1, 0, 62.5e-6, 62.5e-6, 10, 20));
         c.AddResistor(1, 2, 1e3);
         c.AddCapacitor(2, 0, 1e-6);
         return v;
       },
       62.5e-6, 128, 2e-3, true},
      {"RlStep", "V1 1 0 DC 1\nR1 1 2 100\nL1 2 0 10m ic=0\n", "i(V1)",
       [](TestCircuit& c) {
         const int v = c.AddVoltageSource(1, 0, Waveform::Dc(1));
         c.AddResistor(1, 2, 100);
         c.AddInductor(2, 0, 10e-3);
         return v;
       },
       6.25e-6, 128, 2e-3, true},
      {"SeriesRlc", "V1 1 0 DC 1\nR1 1 2 20\nL1 2 3 1m ic=0\nC1 3 0 10u ic=0\n", "i(V1)",
       [](TestCircuit& c) {
         // 20 ohms equals 2 * sqrt(L / C) = 2 * sqrt(1e-3 / 10e-6), so the circuit is critically
         // damped.
         const int v = c.AddVoltageSource(1, 0, Waveform::Dc(1));
         c.AddResistor(1, 2, 20);
         c.AddInductor(2, 3, 1e-3);
         c.AddCapacitor(3, 0, 10e-6);
         return v;
       },
       100e-6 / 16, 256, 2e-3, true},
      {"CurrentSourceIntoRc", "I1 0 1 PULSE(0 1m 0 62.5u 62.5u 10 20)\nR1 1 0 1k\nC1 1 0 1.5u ic=0\nVm 1 2 0\nR2 2 0 2k\n",
       "i(Vm)",
       [](TestCircuit& c) {
         c.AddCurrentSource(0, 1, Waveform::Pulse(0, 1e-3, 0, 62.5e-6, 62.5e-6, 10, 20));
         c.AddResistor(1, 0, 1e3);
         c.AddCapacitor(1, 0, 1.5e-6);
         // The 0 V source measures the current of the 2k resistor alone, not the whole source
         // current.
         const int m = c.AddVoltageSource(1, 2, Waveform::Dc(0));
         c.AddResistor(2, 0, 2e3);
         return m;
       },
       62.5e-6, 128, 2e-3, true},
      {"TwoSources", "V1 1 0 SIN(0 2 500)\nV2 3 0 DC 1\nR1 1 2 1k\nR2 3 2 2k\nC1 2 0 470n ic=0\n", "i(V1)",
       [](TestCircuit& c) {
         // The display step is a sixteenth of the time constant: both resistors in parallel give
         // 2e3 / 3 ohms, times 470 nF is 313 us, over 16 is 19.6 us.
         const int v = c.AddVoltageSource(1, 0, Waveform::Sin(0, 2, 500));
         c.AddVoltageSource(3, 0, Waveform::Dc(1));
         c.AddResistor(1, 2, 1e3);
         c.AddResistor(3, 2, 2e3);
         c.AddCapacitor(2, 0, 470e-9);
         return v;
       },
       (2e3 / 3) * 470e-9 / 16, 512, 2e-3, true},
      {"HalfWaveRectifier",
       "V1 1 0 SIN(0 5 1k)\nRs 1 3 100\nD1 3 2 dmod\nR1 2 0 1k\nC1 2 0 1u ic=0\n.model dmod D(IS=1e-14 N=1 RS=0.5)\n",
       "i(V1)",
       [](TestCircuit& c) {
         const int v = c.AddVoltageSource(1, 0, Waveform::Sin(0, 5, 1e3));
         c.AddResistor(1, 3, 100);
         // The model's fields are is, n, rs and bv; bv = 0 switches breakdown off, matching a
         // netlist model without BV.
         c.AddDiode(3, 2, DiodeModel{1e-14, 1.0, 0.5, 0.0});
         c.AddResistor(2, 0, 1e3);
         c.AddCapacitor(2, 0, 1e-6);
         return v;
       },
       1e-3 / 256, 256 * 4, 5e-3, true},
      {"DiodeClamp", "V1 1 0 SIN(0 5 1k)\nR1 1 2 1k\nD1 2 3 dmod\nV2 3 0 DC 2\n.model dmod D(IS=1e-14 N=1.5 RS=1)\n",
       "i(V1)",
       [](TestCircuit& c) {
         const int v = c.AddVoltageSource(1, 0, Waveform::Sin(0, 5, 1e3));
         c.AddResistor(1, 2, 1e3);
         c.AddDiode(2, 3, DiodeModel{1e-14, 1.5, 1.0, 0.0});
         c.AddVoltageSource(3, 0, Waveform::Dc(2));
         return v;
       },
       1e-3 / 128, 128 * 3, 5e-3, true},
      {"StiffPairAfterEdge",
       "V1 1 0 PULSE(0 1 100u 1n 1n 1 2)\nRs 1 2 100\nC2 2 0 10p ic=0\nR1 2 3 1k\nVm 3 4 0\nC1 4 0 1u ic=0\n", "i(Vm)",
       [](TestCircuit& c) {
         // The edge at 100 us falls between the display times 62.5 and 125 us. It excites time
         // constants of about 1 ns (100 ohms, 10 pF) and 1.1 ms (1.1k, 1 uF) together.
         c.AddVoltageSource(1, 0, Waveform::Pulse(0, 1, 100e-6, 1e-9, 1e-9, 1, 2));
         c.AddResistor(1, 2, 100);
         c.AddCapacitor(2, 0, 10e-12);
         c.AddResistor(2, 3, 1e3);
         const int m = c.AddVoltageSource(3, 4, Waveform::Dc(0));
         c.AddCapacitor(4, 0, 1e-6);
         return m;
       },
       62.5e-6, 80, 2e-3, true},
      {"PulseNarrowerThanTheDisplayStep", "V1 1 0 PULSE(0 5 100u 1n 1n 20u 1m)\nR1 1 2 1k\nVm 2 3 0\nC1 3 0 100n ic=0\n",
       "i(Vm)",
       [](TestCircuit& c) {
         // The pulse lasts from 100 to 120 us, wholly between the display times 62.5 and 125 us,
         // so sampling the source at display times alone would miss it.
         c.AddVoltageSource(1, 0, Waveform::Pulse(0, 5, 100e-6, 1e-9, 1e-9, 20e-6, 1e-3));
         c.AddResistor(1, 2, 1e3);
         const int m = c.AddVoltageSource(2, 3, Waveform::Dc(0));
         c.AddCapacitor(3, 0, 100e-9);
         return m;
       },
       62.5e-6, 48, 2e-3, true},
      {"CurrentStepIntoACoil", "I1 0 1 PULSE(0 10m 30u 1n 1n 200u 400u)\nR1 1 0 1k\nVm 1 2 0\nL1 2 0 1m ic=0\n", "i(Vm)",
       [](TestCircuit& c) {
         // The coil's time constant, 1 mH / 1k = 1 us, is far below the display step of 12.5 us.
         c.AddCurrentSource(0, 1, Waveform::Pulse(0, 10e-3, 30e-6, 1e-9, 1e-9, 200e-6, 400e-6));
         c.AddResistor(1, 0, 1e3);
         const int m = c.AddVoltageSource(1, 2, Waveform::Dc(0));
         c.AddInductor(2, 0, 1e-3);
         return m;
       },
       12.5e-6, 80, 2e-3, true},
      {"FilteredRectifier",
       "V1 1 0 SIN(0 10 50)\nD1 1 2 dmod\nVm 2 3 0\nR1 3 0 1k\nC1 3 0 10u ic=0\n.model dmod D(IS=1e-14 N=1)\n", "i(Vm)",
       [](TestCircuit& c) {
         c.AddVoltageSource(1, 0, Waveform::Sin(0, 10, 50));
         // With rs = 0 nothing but the diode itself limits the current that charges the capacitor.
         c.AddDiode(1, 2, DiodeModel{1e-14, 1.0, 0.0, 0.0});
         const int m = c.AddVoltageSource(2, 3, Waveform::Dc(0));
         c.AddResistor(3, 0, 1e3);
         c.AddCapacitor(3, 0, 10e-6);
         return m;
       },
       62.5e-6, 640, 5e-3, true},
  };
}

}  // namespace numlib::testing
