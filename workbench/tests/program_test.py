#!/usr/bin/env python3
"""The workbench program as a user runs it: command lines, exit codes and
what it prints and writes. WORKBENCH names the program, EXAMPLES the
examples folder."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

WORKBENCH = os.environ["WORKBENCH"]
EXAMPLES = os.environ["EXAMPLES"]


def run(*args, cwd=None):
    p = subprocess.run([WORKBENCH, *args], capture_output=True, text=True, cwd=cwd, timeout=300)
    return p.returncode, p.stdout, p.stderr


def example(name):
    return os.path.join(EXAMPLES, name)


class Program(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.out = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, text):
        path = os.path.join(self.out, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def assertRuns(self, code, *args):
        rc, out, err = run(*args)
        self.assertEqual(rc, code, out + err)
        return out, err

    # Dial settings in the units the dials show, and the tables behind them.
    def test_dial_values_in_units(self):
        out, _ = self.assertRuns(0, "run", example("rc.cir"), "--timebase", "2ms", "--range", "1mA",
                                 "--quiet", "--out", self.out)
        self.assertIn("79 display steps", out)  # 2 ms / 16 per step up to 10 ms
        copy = self.write("rc.cir", open(example("rc.cir")).read())
        self.assertRuns(0, "run", copy, "--timebase", "500us/div", "--range", "50pA", "--quiet",
                        "--out", self.out, "--end", "00:00:00:001000", "--save")
        self.assertIn("*@ Ins1 timebase=13 range=4 divide=1", open(copy).read())
        _, err = self.assertRuns(2, "run", example("rc.cir"), "--timebase", "3ms")
        self.assertIn("2ms 1ms 500us", err)
        _, err = self.assertRuns(2, "run", example("rc.cir"), "--range", "20mA")
        self.assertIn("10mA", err)

    def test_help_topics(self):
        out, _ = self.assertRuns(0, "help", "scales")
        self.assertRegex(out, r"\n +12  1mS +1ms\n")
        self.assertRegex(out, r"\n +17  10nA +10nA +\.01f +0\.01fA\n")
        out, _ = self.assertRuns(0, "help", "params")
        self.assertRegex(out, r"\n  4 +1024 +largest number of sub-steps")
        self.assertIn("help TOPIC", self.assertRuns(0, "--help")[0])
        _, err = self.assertRuns(2, "help", "colours")
        self.assertIn("scales, params", err)

    def test_language_by_number_or_code(self):
        out, _ = self.assertRuns(0, "run", "--language", "fr", "--quiet", "--out", self.out)
        self.assertIn("summary: Temps atteint", out)
        out, _ = self.assertRuns(0, "run", "--language", "17", "--quiet", "--out", self.out)
        self.assertIn("summary: \u6642\u9593\u306b\u5230\u9054", out)
        _, err = self.assertRuns(2, "run", "--language", "11", "--quiet", "--out", self.out)
        self.assertIn("no such language", err)
        self.assertIn("12 fr French", err)

    # The circuit is checked before the run, and an early end is explained.
    def test_faults_named_before_the_run(self):
        vv = self.write("vv.cir", "two sources\nV1 a 0 1\nV2 a 0 2\nR1 a b 1k\nVIns1 b 0 0\n.tran 1u 1m\n")
        _, err = self.assertRuns(2, "run", vv, "--out", self.out)
        self.assertIn("vv.cir:3: V1 and V2 are in parallel between nodes a and 0", err)
        cap = self.write("cap.cir", "open pin\nV1 a 0 1\nR1 a b 1k\nVIns1 b 0 0\nC1 b d 1u\n.tran 1u 1m\n")
        _, err = self.assertRuns(2, "run", cap, "--out", self.out)
        self.assertIn("cap.cir:5: node d: only C1 connects to it", err)
        ok = self.write("ok.cir", "cap node\nV1 a 0 1\nC1 a b 1u\nC2 b 0 1u\nR1 a c 1k\nVIns1 c 0 0\n.tran 10u 1m\n")
        _, err = self.assertRuns(0, "run", ok, "--quiet", "--out", self.out)
        self.assertIn("ok.cir:4: warning: node b: no DC path to node 0, only through C1 and C2", err)

    # The end-time field counts whole microseconds: a stop time between them is said to be rounded up.
    def test_stop_time_rounded_to_the_microsecond(self):
        cases = [("50n", [], "the .tran stop time 5e-08 s is not a whole number of microseconds, the unit of the "
                             "end-time field: the run ends at 00:00:00:000001 (1e-06 s)"),
                 ("2.5u", [], "the .tran stop time 2.5e-06 s is not a whole number of microseconds, the unit of "
                              "the end-time field: the run ends at 00:00:00:000003 (3e-06 s)"),
                 ("10m", [], None),
                 ("2.5u", ["--end", "00:00:00:000004"], None)]
        for stop, extra, warning in cases:
            with self.subTest(stop=stop, extra=extra):
                net = self.write("short.cir", "short\nV1 a 0 1\nR1 a b 1k\nVIns1 b 0 0\n.tran 10n %s\n" % stop)
                _, err = self.assertRuns(0, "run", net, "--quiet", "--out", self.out, *extra)
                if warning:
                    self.assertIn("short.cir:5: warning: " + warning, err)
                else:
                    self.assertNotIn("microseconds", err)

    # A SIN frequency of 0 (or none) is one period over the .tran stop time, as in a simulator;
    # the netlist EXP source of a user's report runs.
    def test_sin_frequency_zero_and_exp_sources(self):
        cases = [("V1 a 0 SIN(0 4 0)", {250e-6: 4e-3, 500e-6: 0.0, 750e-6: -4e-3}),
                 ("V1 a 0 SIN(1 4)", {250e-6: 5e-3, 750e-6: -3e-3}),
                 ("V1 a 0 EXP(0 5 10u 50u 500u 100u)", {10e-6: 0.0, 60e-6: 3.1606028e-3, 900e-6: 9.15781e-5})]
        for line, expected in cases:
            with self.subTest(line):
                net = self.write("s.cir", "s\n%s\nR1 a b 1k\nVIns1 b 0 0\n.tran 10u 1m\n" % line)
                samples = os.path.join(self.out, "s.csv")
                self.assertRuns(0, "run", net, "--timebase", "off", "--quiet", "--out", self.out,
                                "--samples", samples)
                with open(samples) as f:
                    rows = [line.split(",") for line in f.read().splitlines()[1:]]
                at = {round(float(t) * 1e6): float(i) for _, t, i in rows}
                for t, current in expected.items():
                    # 1 kohm and the instrument's 10 mohm shunt.
                    self.assertAlmostEqual(at[round(t * 1e6)], current * 1000 / 1000.01, delta=2e-6, msg=t)

    def test_early_end_explained_and_no_samples_said(self):
        out, err = self.assertRuns(1, "run", example("missing_ground.cir"), "--quiet", "--out", self.out)
        self.assertIn("the run ended before its end time: Miss at least ground", err)
        self.assertIn("what it means: the instrument's circuit has no ground; try: connect the circuit to node 0", err)
        self.assertIn("no samples", out)
        self.assertNotIn("min 0", out)

    def test_step_without_a_solution_explained_by_its_cause(self):
        # A bridge's load floats while its diodes are all off: the step that
        # fails names the nodes left open, and the explanation gives that
        # cause, not the numbers of the call that ended the pass.
        bridge = self.write("bridge.cir", "floating load\nV1 in 0 SIN(0 10 1k)\nR0 in x 10\nD1 x p DM\n"
                            "D2 0 p DM\nD3 n x DM\nD4 n 0 DM\nVIns1 p q 0\nR1 q n 2.2k\nC1 q n 4.7u\n"
                            ".model DM D(IS=1e-14 N=1.05)\n.tran 1u 5m\n")
        _, err = self.assertRuns(1, "run", bridge, "--quiet", "--out", self.out)
        self.assertIn("what it means: a call for a component's branch equation failed, and the line before it in "
                      "the message area gives the cause: No solution at t = ", err)
        self.assertIn("vertex 4 (at D3, D4, R1 and C1)", err)  # C1 by its netlist name
        self.assertIn("try: give each node it names a path to the rest of the circuit through a resistor", err)
        grounded = self.write("grounded.cir", open(bridge).read().replace("C1 q n 4.7u", "C1 q n 4.7u\nRG n 0 10meg"))
        self.assertRuns(0, "run", grounded, "--quiet", "--out", self.out)
        _, err = self.assertRuns(0, "run", grounded, "--solver", "linear", "--quiet", "--out", self.out)
        self.assertNotIn("Linear solution", err)
        # The linear mode's failed steps measure nothing, and the circuit
        # goes on from where it was: no charging current is made up after
        # them (its peak stays the first charge's, 214 mA). The user is told
        # which samples are not the circuit's and why.
        out, err = self.assertRuns(0, "run", bridge, "--solver", "linear", "--quiet", "--out", self.out)
        peak = float(re.search(r"max ([0-9.]+) mA", out).group(1))
        self.assertLess(peak, 220, out)
        self.assertRegex(err, r"workbench: Linear solution: [0-9]+ display steps had no solution and measured 0 A, "
                              r"the first at t = 0\.000347 s: the circuit does not fix the voltage of vertex 3 "
                              r"\(at D1, D2 and Ins1\)")
        self.assertIn("what it means: in the linear mode a step without a solution is shown as 0 A", err)
        # A floating source behind diodes with a series resistance fails in a
        # sub-step before its display step's last: its cause is still told.
        source = self.write("source.cir", "floating source\nV1 l n SIN(0 12 50)\nR0 l x 1\nD1 x p DB\nD2 n p DB\n"
                            "D3 m x DB\nD4 m n DB\nVIns1 p q 0\nC1 q m 470u\nR1 q m 100\nRG m 0 1meg\n"
                            ".model DB D(IS=2.5n N=1.75 RS=0.05)\n.tran 50u 20m uic\n")
        _, err = self.assertRuns(1, "run", source, "--quiet", "--out", self.out)
        self.assertIn("the line before it in the message area gives the cause: No solution at t = 0.00898", err)

    def test_plot_of_the_whole_run(self):
        svg = os.path.join(self.out, "rlc.svg")
        out, _ = self.assertRuns(0, "run", example("rlc.cir"), "--timebase", "20us", "--quiet", "--out", self.out,
                                 "--plot", svg)
        self.assertIn("plot: " + svg, out)
        text = open(svg).read()
        self.assertTrue(text.startswith("<?xml"), text[:80])
        self.assertIn("<svg", text)
        png = os.path.join(self.out, "rc.png.plot.png")
        self.assertRuns(0, "run", "--quiet", "--out", self.out, "--plot", png)
        with open(png, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        _, err = self.assertRuns(2, "run", "--plot", os.path.join(self.out, "x.pdf"))
        self.assertIn(".svg or .png", err)

    # Every instrument of the netlist in one run, each with its own window,
    # worker, files and summary; each measures what it measures alone.
    def test_every_instrument_in_one_run(self):
        both = os.path.join(self.out, "both")
        out, _ = self.assertRuns(0, "run", example("two_circuits.cir"), "--instrument", "all", "--quiet",
                                 "--out", both)
        self.assertRegex(out, r"summary Ins1: Time reached \| 159 display steps")
        self.assertRegex(out, r"summary Ins2: Time reached \| 159 display steps")
        for name in ("two_circuits-Ins1.png", "two_circuits-Ins2.png", "two_circuits-Ins1.csv",
                     "two_circuits-Ins2.csv", "two_circuits.messages.txt"):
            self.assertTrue(os.path.exists(os.path.join(both, name)), name)
        alone = os.path.join(self.out, "alone")
        out, _ = self.assertRuns(0, "run", example("two_circuits.cir"), "--instrument", "VIns2", "--quiet",
                                 "--out", alone)
        self.assertIn("summary: Time reached", out)
        self.assertEqual(open(os.path.join(both, "two_circuits-Ins2.csv")).read(),
                         open(os.path.join(alone, "two_circuits.csv")).read())
        out, _ = self.assertRuns(0, "run", example("two_circuits.cir"), "--instrument", "Ins2",
                                 "--instrument", "Ins1", "--quiet", "--out", both)
        self.assertIn("summary Ins1", out)
        _, err = self.assertRuns(2, "run", example("two_circuits.cir"), "--instrument", "Ins1",
                                 "--instrument", "ins1")
        self.assertIn("named twice", err)
        _, err = self.assertRuns(2, "run", example("two_circuits.cir"), "--instrument", "Ins5")
        self.assertIn("no instrument Ins5 (it has Ins1, Ins2)", err)

    # .param, .include (relative to the including file) and subcircuits give
    # the same run as the flat netlist.
    def test_parameters_includes_and_subcircuits(self):
        os.makedirs(os.path.join(self.out, "lib"))
        self.write("lib/parts.inc", ".subckt sec in out params: r=1k c=1u\nR1 in mid {r}\nC1 mid out {c}\n.ends\n")
        top = self.write("top.cir", "ladder\n.param rbase=500 vstep={2*2}\n.include lib/parts.inc\n"
                                    "V1 in 0 PULSE(0 {vstep} 0 1n 1n 1 2)\nX1 in m sec r={rbase*2}\n"
                                    "X2 m x sec c=2u\nVIns1 x 0 0\n.tran {1m/16} 10m\n")
        flat = self.write("flat.cir", "flat\nV1 in 0 PULSE(0 4 0 1n 1n 1 2)\nR1 in m1 1k\nC1 m1 m 1u\n"
                                      "R2 m m2 1k\nC2 m2 x 2u\nVIns1 x 0 0\n.tran 62.5u 10m\n")
        out, _ = self.assertRuns(0, "run", top, "--out", os.path.join(self.out, "a"))
        self.assertIn("R.X1.R1 (resistor) in x1.mid: 1000", out)
        self.assertRuns(0, "run", flat, "--quiet", "--out", os.path.join(self.out, "b"))
        self.assertEqual(open(os.path.join(self.out, "a", "top.csv")).read(),
                         open(os.path.join(self.out, "b", "flat.csv")).read())
        bad = self.write("bad.cir", "t\n.include lib/parts.inc\nX1 a 0 sec\nM1 a b c d nmos\nVIns1 a 0 0\n"
                                    ".tran 1u 1m\n")
        _, err = self.assertRuns(2, "run", bad)
        self.assertIn("bad.cir:4: M1: element type 'M' is not supported", err)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
