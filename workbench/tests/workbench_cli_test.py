#!/usr/bin/env python3
"""The workbench program end to end, as a user runs it: refusals, outputs on a
full disk, saving into links and protected files, interrupted runs, and the
command-line conventions. WORKBENCH names the program; EXAMPLES the folder of
the example netlists. Run one class with: workbench_cli_test.py ClassName."""
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest

WORKBENCH = os.environ.get("WORKBENCH", "workbench")
if os.sep in WORKBENCH:
    WORKBENCH = os.path.abspath(WORKBENCH)  # the tests run in folders of their own
EXAMPLES = os.environ.get("EXAMPLES", os.path.join(os.path.dirname(__file__), "..", "..", "examples"))
RC = os.path.abspath(os.path.join(EXAMPLES, "rc.cir"))


def example():
    with open(RC, "rb") as f:
        return f.read()


def run(args, cwd, stdin=None, timeout=120):
    return subprocess.run([WORKBENCH] + args, cwd=cwd, input=stdin, capture_output=True, timeout=timeout)


def writing(path):
    """The size of the file the run streams `path` into until it takes the
    place of `path` (".NAME.writing-XXXXXX.EXT" beside it), or -1."""
    folder, name = os.path.split(path)
    stem, ext = os.path.splitext(name)
    for f in os.listdir(folder or "."):
        if f.startswith("." + stem + ".writing-") and f.endswith(ext):
            try:
                return os.path.getsize(os.path.join(folder, f))
            except FileNotFoundError:
                pass
    return -1


def leftovers(folder):
    return [f for f in os.listdir(folder) if ".writing-" in f]


class Case(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="wb_cli_")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def write(self, name, text):
        with open(self.path(name), "wb") as f:
            f.write(text.encode() if isinstance(text, str) else text)
        return self.path(name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()


class Refusals(Case):
    """Inputs refused before the run, each with the exit code 2 and a message
    that says what to change; neither the netlist nor the files of an earlier
    run are touched, and the refused run writes none of its own."""

    def test_refusals(self):
        tiny = self.write("tiny.cir", "t\nV1 a 0 1\nR1 a b 1k\nVIns1 b 0 0\n.tran 1e-15 1\n")
        netlist = self.write("rc.cir", example())
        os.symlink("rc.cir", self.path("link.cir"))
        os.symlink("rc.cir", self.path("link.svg"))
        os.link(netlist, self.path("hard.cir"))
        os.mkdir(self.path("folder"))
        self.write("inc.inc", "* a file the netlist includes\n")
        os.symlink("inc.inc", self.path("link.inc"))
        including = self.write("including.cir", example().replace(b"\nR1 ", b"\n.include inc.inc\nR1 ", 1))
        with open(os.path.join(EXAMPLES, "two_circuits.cir"), "rb") as f:
            two = self.write("two-Ins2.cir", f.read())  # the name Ins2's samples get from --samples two.cir
        os.mkfifo(self.path("fifo.cir"))  # no writer: a run that opened it would wait for ever
        os.chmod(self.write("ro.csv", "kept\n"), 0o444)  # refused even where root could write it
        diode = "d\nV1 a 0 SIN(0 5 50)\nD1 a b dm\nVIns1 b c 0\nR1 c 0 1k\n.model dm D(%s)\n.tran 1m 20m\n"
        pulse = "p\nV1 a 0 PULSE(0 1 %s)\nR1 a b 1k\nVIns1 b 0 0\n.tran 1m 20m\n"
        cases = [
            ("diode with N=0", [self.write("n.cir", diode % "IS=1e-14 N=0")], "3: D1: semis.dll cannot use its values"),
            ("diode with RS<0", [self.write("rs.cir", diode % "RS=-1")], "3: D1: semis.dll cannot use its values"),
            ("pulse with a negative delay", [self.write("p.cir", pulse % "-1 1n 1n 1 2")],
             "2: V1: sources.dll cannot use its values"),
            ("tran too fine", [tiny], "more than the limit of 10000000; raise it with --max-steps"),
            ("off with a negative time", [netlist, "--timebase", "0", "--param", "1=-1"], "would not advance"),
            ("off with no time", [netlist, "--timebase", "0", "--param", "1=0"], "would not advance"),
            ("end beyond the limit", [netlist, "--end", "99:99:99:999999"], "5.8e+09 display steps"),
            ("samples into the netlist", [netlist, "--samples", netlist], "is the netlist"),
            ("picture through a symlink", [netlist, "--png", self.path("link.cir")], "is the netlist"),
            ("plot through a symlink", [netlist, "--plot", self.path("link.svg")], "is the netlist"),
            ("samples into a hard link", [netlist, "--samples", self.path("hard.cir")], "is the netlist"),
            ("samples into an included file", [including, "--samples", self.path("inc.inc")], "the netlist includes"),
            ("picture into an included file through a symlink", [including, "--png", self.path("link.inc")],
             "the netlist includes"),
            ("one instrument's samples into the netlist", [two, "--instrument", "all", "--samples",
                                                           self.path("two.cir")], "--samples for Ins2 "),
            ("two outputs in one file", [netlist, "--samples", self.path("x"), "--png", self.path("x")],
             "is also --png"),
            ("two outputs in one file, one name relative", [netlist, "--samples", "y.csv", "--png", "./y.csv"],
             "is also --png"),
            ("read-only samples", [netlist, "--samples", self.path("ro.csv")], "ro.csv: is read-only"),
            ("picture in a missing folder", [netlist, "--png", "/wb_no_such_folder/x.png"],
             "the folder /wb_no_such_folder does not exist"),
            ("samples as a folder", [netlist, "--samples", self.path("folder")], "is a folder; name a file"),
            ("output folder that is a file", [netlist, "--out", self.path("inc.inc")],
             "the folder cannot be made: a file of that name is there"),
            ("folder as netlist", [self.path("folder")], "is a folder, not a netlist"),
            ("missing netlist", [self.path("none.cir")], "cannot be read: No such file or directory"),
            ("endless netlist", ["/dev/zero"], "is larger than 64 MiB"),
            ("save from standard input", ["-", "--save"], "standard input has no file"),
            ("save into a pipe", [self.path("fifo.cir"), "--save"], "fifo.cir is not a regular file"),
            ("save into a pipe by its /dev name", ["/dev/stdin", "--save"], "/dev/stdin is not a regular file"),
            ("empty file name", [""], "an empty netlist file name"),
        ]
        kept = ("rc.cir", "inc.inc", "ro.csv", "two-Ins2.cir")
        before = [self.read(name) for name in kept]
        r = run(["run", netlist, "--quiet", "--out", self.path("out")], self.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        earlier = {n: self.read("out/" + n) for n in os.listdir(self.path("out"))}
        for name, args, needle in cases:
            with self.subTest(name):
                r = run(["run", "--quiet", "--out", self.path("out")] + args, self.dir, stdin=b"")
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn(needle, r.stderr.decode())
                self.assertEqual([self.read(name) for name in kept], before)
                self.assertEqual({n: self.read("out/" + n) for n in os.listdir(self.path("out"))}, earlier)
                self.assertTrue(os.path.islink(self.path("link.cir")))
        self.assertFalse(os.path.exists("/wb_no_such_folder"))

    def test_usage_errors_take_one_line(self):
        for args in (["run", "--bogus"], ["run", "--max-steps", "0"], ["frobnicate"]):
            with self.subTest(args):
                r = run(args, self.dir)
                self.assertEqual(r.returncode, 2)
                lines = r.stderr.decode().splitlines()
                self.assertEqual(len(lines), 2, lines)
                self.assertTrue(lines[0].startswith("workbench: "), lines)
                self.assertEqual(lines[1], "try 'workbench --help'")


class EchoedText(Case):
    """What the netlist holds is echoed escaped, and a flood of bad lines or
    a runaway line is cut short."""

    def test_escapes_and_error_cap(self):
        hostile = self.write("hostile.cir", b"t\x1b]0;owned\x07\nR1 a b \x1b[2J\xff\xfe\nVIns1 a 0 0\n.tran 1m 1m\n")
        flood = self.write("flood.cir", "t\n" + "Q1 a b c\n" * 100000)
        r = run(["run", hostile, "--out", self.path("o")], self.dir)
        self.assertEqual(r.returncode, 2)
        for stream in (r.stdout, r.stderr):
            self.assertNotIn(b"\x1b", stream)
            self.assertNotIn(b"\xff", stream)
        self.assertIn(b"\\x1B[2J\\xFF\\xFE", r.stderr)
        r = run(["run", flood, "--out", self.path("o")], self.dir)
        self.assertEqual(r.returncode, 2)
        lines = r.stderr.decode().splitlines()
        self.assertEqual(len(lines), 21, lines[-3:])
        self.assertRegex(lines[-1], r"\.\.\. and 981 more errors$")
        # A line of a megabyte (a file that is no netlist) is quoted in part.
        runaway = self.write("runaway.cir", example().replace(b"R1 in a 1k", b"R1 in a 1k " + b"x" * (1 << 20)))
        r = run(["run", runaway, "--out", self.path("o")], self.dir)
        self.assertEqual(r.returncode, 2)
        self.assertLess(len(r.stderr), 1000, r.stderr[:200])
        self.assertRegex(r.stderr.decode(), r"runaway.cir:8: R1: unexpected 'x+ \.\.\. \(\d+ more bytes\)\n")


class Outputs(Case):
    """A full disk is an error with the system's reason, for every output,
    and leaves the files of an earlier run as they were: each output is
    written beside its file and takes its place only when complete."""

    def test_full_disk(self):
        cases = [
            ("samples", ["--samples", "/dev/full"], {}, "/dev/full: cannot be written: No space left on device"),
            ("picture", ["--png", "/dev/full"], {}, "/dev/full: the picture could not be written"),
            ("standard output", [], {"stdout": "full"}, "standard output: No space left on device"),
        ]
        for name, args, redirect, needle in cases:
            with self.subTest(name):
                out = open("/dev/full", "wb") if redirect else subprocess.PIPE
                r = subprocess.run([WORKBENCH, "run", RC, "--quiet", "--out", self.path("o")] + args,
                                   cwd=self.dir, stdout=out, stderr=subprocess.PIPE, timeout=120)
                if redirect:
                    out.close()
                self.assertEqual(r.returncode, 3, r.stderr)
                self.assertIn(needle, r.stderr.decode())

    def test_full_file_system_keeps_earlier_files(self):
        disk = self.path("disk")
        os.mkdir(disk)
        if os.geteuid() != 0 or subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", disk],
                                               capture_output=True).returncode != 0:
            self.skipTest("needs a small file system of its own (mount as root)")
        self.addCleanup(subprocess.run, ["umount", disk])
        names = ("x.csv", "x.png", "x.messages.txt")
        outputs = ["--samples", os.path.join(disk, "x.csv"), "--png", os.path.join(disk, "x.png")]

        fill = os.path.join(disk, "fill")
        with open(fill, "wb", buffering=0) as f:  # the first run on a full disk leaves no file behind
            try:
                while True:
                    f.write(b"\0" * 1024)
            except OSError:
                pass
        r = run(["run", RC, "--quiet"] + outputs, self.dir)
        self.assertEqual(r.returncode, 3, r.stderr)
        self.assertIn("x.csv: cannot be written: No space left on device", r.stderr.decode())
        self.assertEqual(os.listdir(disk), ["fill"])
        os.remove(fill)
        # A good run, then one whose samples (16000 rows) fill the disk: its
        # samples and picture do not fit, and the earlier ones stay whole.
        r = run(["run", RC, "--quiet"] + outputs, self.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        earlier = {n: self.read("disk/" + n) for n in names[:2]}
        r = run(["run", RC, "--quiet", "--end", "00:00:01:000000"] + outputs, self.dir)
        self.assertEqual(r.returncode, 3, r.stderr)
        self.assertIn("x.csv: cannot be written: No space left on device", r.stderr.decode())
        for n in names[:2]:
            self.assertEqual(self.read("disk/" + n), earlier[n], n)
        self.assertEqual(leftovers(disk), [])

    def test_replaced_outputs_keep_links_and_modes(self):
        os.mkdir(self.path("o"))
        self.write("o/real.csv", "old\n")
        os.chmod(self.path("o", "real.csv"), 0o640)
        os.symlink("real.csv", self.path("o", "link.csv"))
        self.write("o/x.png", "old")
        os.link(self.path("o", "x.png"), self.path("second.png"))
        r = run(["run", RC, "--quiet", "--samples", self.path("o", "link.csv"), "--png", self.path("o", "x.png")],
                self.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(os.path.islink(self.path("o", "link.csv")))
        self.assertTrue(self.read("o/real.csv").startswith(b"step,time_s,current_A\n"))
        self.assertEqual(stat.S_IMODE(os.stat(self.path("o", "real.csv")).st_mode), 0o640)
        self.assertTrue(self.read("second.png").startswith(b"\x89PNG"))  # a second name sees the new picture
        self.assertEqual(leftovers(self.path("o")), [])

    def test_message_area_beside_named_outputs(self):
        os.mkdir(self.path("named"))
        r = run(["run", RC, "--quiet", "--samples", self.path("named", "x.csv"), "--png", self.path("named", "y.png")],
                self.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(sorted(os.listdir(self.path("named"))), ["x.csv", "x.messages.txt", "y.png"])
        self.assertFalse(os.path.exists(self.path("workbench-out")))

    def test_netlist_from_standard_input_and_notes_under_verbose(self):
        text = example()  # C1 goes to the library of R1 and is renumbered
        for args, note in ((["--quiet"], False), (["--quiet", "--verbose"], True)):
            with self.subTest(args):
                r = run(["run", "-", "--out", self.path("o")] + args, self.dir, stdin=text)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertTrue(os.path.exists(self.path("o", "stdin.csv")))
                self.assertEqual(b"note:" in r.stdout, note, r.stdout)

    def test_version(self):
        r = run(["--version"], self.dir)
        self.assertEqual(r.returncode, 0)
        self.assertRegex(r.stdout.decode(), r"^workbench.* V\d+")


class StandardStreams(Case):
    """Standard output full, cut off or closed: the run still writes its
    files whole, and its exit code and message say why the output failed."""

    def test_standard_output_that_fails(self):
        # A listing longer than the stream's buffer is written during the
        # run, long before the end.
        ladder = self.write("ladder.cir", "ladder\nV1 n0 0 1\n" + "".join(
            "R%d n%d n%d 1\n" % (i + 1, i, i + 1) for i in range(400)) + "VIns1 n400 0 0\n.tran 1m 10m\n")
        reader, cut = os.pipe()
        os.close(reader)  # a pipe whose reader is gone, as after '| head -1'
        self.addCleanup(os.close, cut)
        full = open("/dev/full", "wb")
        self.addCleanup(full.close)
        cases = [
            ("closed pipe", {"stdout": cut}, "standard output: Broken pipe"),
            ("full disk", {"stdout": full}, "standard output: No space left on device"),
            ("closed", {"stdout": subprocess.DEVNULL, "preexec_fn": lambda: os.close(1)},
             "standard output: Bad file descriptor"),
        ]
        r = run(["run", ladder, "--out", self.path("good")], self.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertGreater(len(r.stdout), 8192)  # more than a stream buffer holds
        samples = self.read("good/ladder.csv")
        for name, streams, needle in cases:
            with self.subTest(name):
                out = self.path(name)
                r = subprocess.run([WORKBENCH, "run", ladder, "--out", out], cwd=self.dir, stderr=subprocess.PIPE,
                                   timeout=120, **streams)
                self.assertEqual(r.returncode, 3, r.stderr)
                self.assertIn(needle, r.stderr.decode())
                self.assertEqual(self.read(name + "/ladder.csv"), samples)
                self.assertEqual(self.read(name + "/ladder.png")[:4], b"\x89PNG")
                self.assertIn(b"Time reached", self.read(name + "/ladder.messages.txt"))
                self.assertEqual(leftovers(out), [])

    def test_output_into_the_file_of_a_standard_stream(self):
        # The streams go to a log opened for appending ('>> log'); an output
        # written beside it and put in its place would drop what it held.
        log = self.write("log.txt", "earlier\n")
        cases = [
            ("samples through /dev/stdout", ["--samples", "/dev/stdout"], "stdout", "standard output goes to"),
            ("picture through /dev/stderr", ["--png", "/dev/stderr"], "stderr", "standard error goes to"),
            ("samples by the log's own name", ["--samples", log], "stdout", "standard output goes to"),
        ]
        for name, args, stream, needle in cases:
            with self.subTest(name):
                with open(log, "ab") as out:
                    streams = {"stdout": subprocess.DEVNULL, "stderr": out}
                    streams[stream] = out
                    r = subprocess.run([WORKBENCH, "run", RC, "--quiet", "--out", self.path("o")] + args,
                                       cwd=self.dir, timeout=120, **streams)
                self.assertEqual(r.returncode, 2)
                text = self.read("log.txt").decode()
                self.assertTrue(text.startswith("earlier\n"), text)
                self.assertIn(needle, text)
                self.write("log.txt", "earlier\n")

    def test_standard_streams_into_the_netlist(self):
        # 'workbench run rc.cir >> rc.cir': the run's text would be appended
        # to its own netlist, or to a file the netlist includes.
        netlist = self.write("rc.cir", example())
        inc = self.write("inc.inc", "* a file the netlist includes\n")
        including = self.write("including.cir", example().replace(b"\nR1 ", b"\n.include inc.inc\nR1 ", 1))
        cases = [
            ("standard output", netlist, netlist, "stdout", "standard output goes to %s, the netlist itself"),
            ("standard error", netlist, netlist, "stderr", "standard error goes to %s, the netlist itself"),
            ("standard output into an included file", including, inc, "stdout",
             "standard output goes to %s, which the netlist includes"),
        ]
        for name, source, into, stream, needle in cases:
            with self.subTest(name):
                before = self.read(os.path.basename(into))
                with open(into, "ab") as out:
                    streams = {"stdout": subprocess.PIPE, "stderr": subprocess.PIPE}
                    streams[stream] = out
                    r = subprocess.run([WORKBENCH, "run", source, "--out", self.path("o")], cwd=self.dir,
                                       timeout=120, **streams)
                self.assertEqual(r.returncode, 2)
                self.assertEqual(self.read(os.path.basename(into)), before)
                self.assertIn(needle % into, ((r.stderr or b"") + (r.stdout or b"")).decode())

    def test_output_into_the_netlist_read_from_standard_input(self):
        # 'workbench run - < rc.cir --samples rc.cir': the netlist is the
        # file standard input reads, and an output must not replace it.
        netlist = self.write("rc.cir", example())
        for option in ("--samples", "--png"):
            with self.subTest(option):
                with open(netlist, "rb") as source:
                    r = subprocess.run([WORKBENCH, "run", "-", "--quiet", "--out", self.path("o"), option, netlist],
                                       cwd=self.dir, stdin=source, capture_output=True, timeout=120)
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn("is the file standard input reads the netlist from", r.stderr.decode())
                self.assertEqual(self.read("rc.cir"), example())


class Saving(Case):
    """--save writes through links into the real file and keeps its mode and
    owner; a read-only file is refused and kept."""

    def saved(self, name):
        return b"*@ Ins1 timebase=11" in self.read(name)

    def test_kinds_of_file(self):
        root = os.geteuid() == 0
        cases = [
            ("plain 0600", "a.cir", None, 0o600, None, True),
            ("through a symlink", "b.cir", "symlink", 0o640, None, True),
            ("through a hard link", "c.cir", "hardlink", 0o644, None, True),
            ("owned by another user", "d.cir", None, 0o664, 65534 if root else None, True),
            ("read-only", "e.cir", None, 0o444, None, False),
        ]
        for name, real, link, mode, owner, ok in cases:
            with self.subTest(name):
                self.write(real, example())
                target = real
                if link == "symlink":
                    os.symlink(real, self.path("link-" + real))
                    target = "link-" + real
                elif link == "hardlink":
                    os.link(self.path(real), self.path("link-" + real))
                    target = "link-" + real
                os.chmod(self.path(real), mode)
                if owner is not None:
                    os.chown(self.path(real), owner, owner)
                before = os.stat(self.path(real))
                r = run(["run", self.path(target), "--quiet", "--timebase", "11", "--save", "--out", self.path("o")],
                        self.dir)
                after = os.stat(self.path(real))
                self.assertEqual(r.returncode, 0 if ok else 3, r.stderr)
                self.assertEqual(self.saved(real), ok)
                self.assertEqual(stat.S_IMODE(after.st_mode), mode)
                self.assertEqual((after.st_uid, after.st_gid), (before.st_uid, before.st_gid))
                if link == "symlink":
                    self.assertTrue(os.path.islink(self.path(target)))
                if link == "hardlink":
                    self.assertEqual(after.st_ino, before.st_ino)
                    self.assertTrue(self.saved(target))
                if not ok:
                    self.assertIn("is read-only", r.stderr.decode())
        self.assertEqual([f for f in os.listdir(self.dir) if "saving" in f], [])

    def test_unchanged_settings_not_written(self):
        netlist = self.write("u.cir", example())  # its settings line says timebase=12 range=7 divide=0
        os.utime(netlist, (1e9, 1e9))
        before = os.stat(netlist)
        r = run(["run", netlist, "--quiet", "--save", "--out", self.path("o")], self.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        after = os.stat(netlist)
        self.assertEqual((after.st_mtime, after.st_ino), (before.st_mtime, before.st_ino))
        self.assertEqual(self.read("u.cir"), example())

    def test_parallel_saves_of_one_file(self):
        self.write("p.cir", example())
        procs = [subprocess.Popen([WORKBENCH, "run", self.path("p.cir"), "--quiet", "--timebase", "11", "--save",
                                   "--out", self.path("o%d" % i)], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE) for i in range(15)]
        codes = [(p.wait(120), p.communicate()[1]) for p in procs]
        self.assertEqual([c for c, _ in codes], [0] * 15, codes)
        self.assertTrue(self.saved("p.cir"))
        self.assertEqual(self.read("p.cir").count(b"*@ Ins1"), 1)
        self.assertEqual([f for f in os.listdir(self.dir) if "saving" in f], [])

    def test_edits_during_the_run(self):
        """The file is edited while the run goes on (once its samples have
        begun to come; the run is then stopped with SIGINT, which saves too): an
        edit elsewhere is kept, an edit that removes the instrument's place
        is refused and the file kept as edited."""
        original = example().replace(b"*@ Ins1 timebase=12 range=7 divide=0\n", b"")
        cases = [
            ("line added", lambda t: t.replace(b"R1 in a 1k", b"* added\nR1 in a 1k"), 130),
            ("instrument gone", lambda t: t.replace(b"VIns1 a b 0\n", b""), 3),
        ]
        for name, edit, code in cases:
            with self.subTest(name):
                netlist = self.write("e.cir", original)
                csv = self.path("e.csv")
                if os.path.exists(csv):
                    os.remove(csv)
                p = subprocess.Popen([WORKBENCH, "run", netlist, "--quiet", "--timebase", "12", "--save",
                                      "--end", "00:01:02:500000", "--samples", csv, "--out", self.path("o")],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                while writing(csv) < 1000 and p.poll() is None:
                    time.sleep(0.005)
                edited = edit(original)
                self.write("e.cir", edited)
                p.send_signal(signal.SIGINT)
                err = p.communicate(timeout=120)[1].decode()
                self.assertEqual(p.returncode, code, err)
                now = self.read("e.cir")
                if code == 130:
                    self.assertEqual(now.replace(b"*@ Ins1 timebase=12\n", b""), edited)
                    self.assertIn(b"*@ Ins1 timebase=12\nVIns1", now)
                else:
                    self.assertEqual(now, edited)
                    self.assertIn("changed during the run", err)


class Interrupted(Case):
    """SIGINT, SIGTERM and SIGHUP switch the instrument off and keep what it
    measured, complete; a run stopped before it measured anything writes no
    file."""

    def test_signals(self):
        for sig, code in ((signal.SIGINT, 130), (signal.SIGTERM, 143), (signal.SIGHUP, 129)):
            with self.subTest(sig.name):
                csv = self.path(sig.name + ".csv")
                p = subprocess.Popen([WORKBENCH, "run", RC, "--quiet", "--end", "00:01:02:500000", "--samples", csv,
                                      "--out", self.path("o")], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                while p.poll() is None and writing(csv) < 1000:
                    time.sleep(0.01)
                p.send_signal(sig)
                out, err = p.communicate(timeout=60)
                self.assertEqual(p.returncode, code, err)
                with open(csv) as f:
                    rows = f.read().splitlines()
                self.assertGreater(len(rows), 10)
                self.assertEqual(rows[0], "step,time_s,current_A")
                self.assertRegex(rows[-1], r"^\d+,[0-9.e+-]+,[0-9.e+-]+$")
                self.assertIn("summary: stopped by %s" % sig.name, out.decode())
                self.assertIn("%d display steps" % (len(rows) - 1), out.decode())
                self.assertTrue(os.path.exists(self.path("o", "rc.messages.txt")))
                self.assertTrue(self.read("o/rc.png").startswith(b"\x89PNG"))
                self.assertEqual(leftovers(self.dir), [])

    def test_stopped_while_the_netlist_is_read(self):
        # The netlist comes from standard input, which the test holds open
        # with a part of it written, or from a FIFO that no one opens to
        # write: SIGINT, sent once the program catches it, ends the wait.
        os.mkfifo(self.path("fifo.cir"))
        outputs = ["--samples", self.path("o", "s.csv"), "--png", self.path("o", "s.png"), "--out", self.path("o")]
        names = ("s.csv", "s.png", "stdin.messages.txt")
        for source in ("-", self.path("fifo.cir")):
            for earlier in (False, True):
                with self.subTest(source=os.path.basename(source), earlier=earlier):
                    shutil.rmtree(self.path("o"), True)
                    os.mkdir(self.path("o"))
                    if earlier:
                        r = run(["run", "-", "--quiet"] + outputs, self.dir, stdin=example())
                        self.assertEqual(r.returncode, 0, r.stderr)
                    before = {n: self.read("o/" + n) for n in names if os.path.exists(self.path("o", n))}
                    p = subprocess.Popen([WORKBENCH, "run", source, "--quiet"] + outputs,
                                         stdin=subprocess.PIPE if source == "-" else subprocess.DEVNULL,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                    self.addCleanup(p.kill)  # should it wait on
                    if source == "-":
                        p.stdin.write(example()[:100])
                        p.stdin.flush()
                    while p.poll() is None and not self.catches_sigint(p.pid):
                        time.sleep(0.005)
                    p.send_signal(signal.SIGINT)
                    p.wait(timeout=20)  # the rest of the netlist never comes
                    out, err = p.communicate()
                    self.assertEqual(p.returncode, 130, err)
                    self.assertIn("SIGINT: the run was stopped while its netlist was read; no file is written",
                                  err.decode())
                    self.assertEqual({n: self.read("o/" + n) for n in os.listdir(self.path("o"))}, before)
                    self.assertEqual(len(before), 3 if earlier else 0)

    def test_a_signal_ends_the_wait_of_a_samples_fifo(self):
        # Samples into a FIFO no one reads hold their opening, before the run:
        # SIGINT, sent while the program waits there, ends the wait (nothing
        # measured, no file written).
        fifo = self.path("out.fifo")
        os.mkfifo(fifo)
        p = subprocess.Popen([WORKBENCH, "run", RC, "--quiet", "--samples", fifo, "--out", self.path("o")],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(p.kill)  # should it wait on
        deadline = time.monotonic() + 30
        while p.poll() is None and not self.waits_on_fifo(p.pid):
            if time.monotonic() > deadline:
                self.skipTest("the system does not tell where a process waits (/proc/PID/wchan)")
            time.sleep(0.005)
        p.send_signal(signal.SIGINT)
        p.wait(timeout=20)
        err = p.communicate()[1].decode()
        self.assertEqual(p.returncode, 130, err)
        self.assertIn("stopped before it measured anything; no file is written", err)
        self.assertEqual(os.listdir(self.path("o")), [])

    @staticmethod
    def waits_on_fifo(pid):
        try:
            with open("/proc/%d/wchan" % pid) as f:
                return f.read() == "wait_for_partner"
        except OSError:
            return False

    @staticmethod
    def catches_sigint(pid):
        with open("/proc/%d/status" % pid) as f:
            caught = [line.split()[1] for line in f if line.startswith("SigCgt:")]
        return bool(caught) and int(caught[0], 16) & (1 << (signal.SIGINT - 1)) != 0

    def test_a_signal_ends_the_wait_of_a_paced_step(self):
        # The first step of 62.5 ms at 1e-6 times wall time is due in 17 hours.
        p = subprocess.Popen([WORKBENCH, "run", RC, "--quiet", "--timebase", "1s", "--pace", "1e-6",
                              "--out", self.path("paced")], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        time.sleep(0.5)
        p.send_signal(signal.SIGINT)
        out, err = p.communicate(timeout=20)
        self.assertEqual(p.returncode, 130, err)
        self.assertIn("summary: stopped by SIGINT", out.decode())


if __name__ == "__main__":
    unittest.main()
