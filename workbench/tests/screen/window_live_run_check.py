#!/usr/bin/env python3
"""What the workbench records of a run the user works on the screen with
real input (xdotool), end to end on a display of its own (run under
scripts/with-xvfb):

- the time-base dial turned during a paced run: every sample's time is the
  simulated time of its step, the summary and the pace follow it;
- Pause held during a paced run: the run goes on at its pace after it
  instead of making up the time it was held;
- Power switched off and on again: the files, the summary and the exit code
  are of the new run, which is paced from its own start; a run switched on
  and off again before its first step (a double click) leaves the files of
  the run before;
- several instruments: each window lies 32 px right of and below the one
  opened before it;
- a window nobody works with (the run held by Pause, the windows kept open
  after the run): the window thread sleeps until an event comes, and a
  signal still ends the program at once.

Usage: window_live_run_check.py WORKBENCH CLOSE_REQUEST EXAMPLES_DIR
"""
import csv
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

CAPTION = "Measure layout"
TIME_BASE_DIAL = (226, 142)  # centres of the controls in the window
POWER = (231, 34)
PAUSE = (231, 61)
PACE = 0.002  # rc.cir's 10 ms take 5 s
STEP = 1e-3 / 16  # rc.cir's display step at its 1 ms per division


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


class Run:
    """The workbench run with --window, its output read as it comes."""

    def __init__(self, workbench, args):
        self.proc = subprocess.Popen([workbench, "run"] + args + ["--window", "--quiet"],
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.out = ""

    def read_until(self, text, count=1, seconds=60):
        deadline = time.monotonic() + seconds
        fd = self.proc.stdout.fileno()
        while self.out.count(text) < count:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                self.fail("no %d lines with %r within %d s" % (count, text, seconds))
            chunk = os.read(fd, 4096)
            if not chunk:
                self.fail("the program ended before %r" % text)
            self.out += chunk.decode(errors="replace")

    def close(self, close_request, windows):
        for w in windows:
            subprocess.run([close_request, w], check=True)
        out, err = self.proc.communicate(timeout=30)
        self.out += out.decode(errors="replace")
        self.err = err.decode(errors="replace")
        return self.proc.returncode

    def fail(self, message):
        self.proc.kill()
        out, err = self.proc.communicate()
        fail("%s\nstdout:\n%s%s\nstderr:\n%s" % (message, self.out, out.decode(errors="replace"),
                                                 err.decode(errors="replace")))


def find_windows(count, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        r = subprocess.run(["xdotool", "search", "--name", CAPTION], capture_output=True, text=True)
        ids = r.stdout.split()
        if len(ids) >= count:
            return ids
        time.sleep(0.05)
    fail("fewer than %d windows named %r" % (count, CAPTION))


def click(window, point, *more):
    x, y = point
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"] + list(more),
                   check=True)


def summary(out, name=""):
    m = re.search(r"summary%s: (.*?) \| (\d+) display steps \| ([0-9.]+) (m?s) simulated \| ([0-9.]+) s wall" %
                  re.escape(name), out)
    if m is None:
        fail("no summary in:\n" + out)
    simulated = float(m.group(3)) * (1e-3 if m.group(4) == "ms" else 1)
    return m.group(1), int(m.group(2)), simulated, float(m.group(5))


def samples(path):
    with open(path) as f:
        rows = list(csv.reader(f))
    if rows[0] != ["step", "time_s", "current_A"]:
        fail("%s: header %r" % (path, rows[0]))
    return [(int(r[0]), float(r[1]), float(r[2])) for r in rows[1:]]


def turned_time_base(workbench, close_request, examples, work):
    # 1 ms per division to 10 ms after about 2.5 ms of the run: three notches.
    run = Run(workbench, [os.path.join(examples, "rc.cir"), "--pace", str(PACE), "--out", work])
    window = find_windows(1)[0]
    time.sleep(2.5e-3 / PACE)
    x, y = TIME_BASE_DIAL
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y),
                    "click", "5", "click", "5", "click", "5"], check=True)
    run.read_until("the windows stay open")
    code = run.close(close_request, [window])
    reason, steps, simulated, wall = summary(run.out)
    rows = samples(os.path.join(work, "rc.csv"))
    if code != 0 or reason != "Time reached":
        fail("turned time base: exit %d, %s\n%s%s" % (code, reason, run.out, run.err))
    increments = [b[1] - a[1] for a, b in zip([(0, 0.0, 0)] + rows, rows)]
    if abs(increments[0] - STEP) > 1e-12 or abs(increments[-1] - 10 * STEP) > 1e-12:
        fail("turned time base: steps of %g s first and %g s last, not 62.5 us and 625 us" %
             (increments[0], increments[-1]))
    # The instrument's own clock: its end report gives the time after the
    # last measured step.
    end = re.search(r"0132;Quellmar\.dll;(\d\d):(\d\d):(\d\d):(\d{6})\*[^\n]*Time reached", run.out)
    if end is None:
        fail("turned time base: no end report:\n" + run.out)
    reported = int(end.group(3)) + int(end.group(4)) * 1e-6
    last = rows[-1][1]
    if not (last < reported <= last + increments[-1] + 1e-6) or last < 9.3e-3:
        fail("turned time base: the last sample at %.7f s, the instrument ended at %.6f s" % (last, reported))
    if steps != len(rows) or abs(simulated - last) > 1e-3 * last:
        fail("turned time base: the summary (%d steps, %g s) is not the samples' (%d, %g s)" %
             (steps, simulated, len(rows), last))
    # The pace holds over the coarse steps too: 10 ms at 0.002 take 5 s.
    if wall < 0.95 * last / PACE:
        fail("turned time base: %g s simulated in %.3f s wall at --pace %g" % (last, wall, PACE))


def held_by_pause(workbench, close_request, examples, work):
    run = Run(workbench, [os.path.join(examples, "rc.cir"), "--pace", str(PACE), "--out", work])
    window = find_windows(1)[0]
    time.sleep(1)
    click(window, PAUSE)
    held = time.monotonic()
    time.sleep(2)
    click(window, PAUSE)
    held = time.monotonic() - held
    run.read_until("the windows stay open")
    code = run.close(close_request, [window])
    reason, steps, simulated, wall = summary(run.out)
    if code != 0 or reason != "Time reached":
        fail("pause: exit %d, %s\n%s%s" % (code, reason, run.out, run.err))
    # Without making up the time held: 5 s of pace and the time held.
    if wall < 0.95 * simulated / PACE + 0.9 * held:
        fail("pause: %g s simulated in %.3f s wall at --pace %g after %.1f s held" % (simulated, wall, PACE, held))


def switched_on_again(workbench, close_request, examples, work):
    run = Run(workbench, [os.path.join(examples, "rc.cir"), "--pace", str(PACE), "--out", work,
                          "--plot", os.path.join(work, "rc-plot.svg")])
    window = find_windows(1)[0]
    time.sleep(1)
    click(window, POWER)
    run.read_until("the windows stay open")
    time.sleep(0.5)
    click(window, POWER)
    run.read_until("samples:", count=2)
    code = run.close(close_request, [window])
    reason, steps, simulated, wall = summary(run.out)
    if code != 0 or reason != "Time reached" or "ended before its end time" in run.err:
        fail("switched on again: exit %d, %s\n%s%s" % (code, reason, run.out, run.err))
    rows = samples(os.path.join(work, "rc.csv"))
    # The file of the new run from its start: steps 1, 2, ... at their times.
    if [r[0] for r in rows] != list(range(1, len(rows) + 1)) or any(r[1] != r[0] * 1e-3 / 16 for r in rows):
        fail("switched on again: the samples are not one run's: %r ... %r" % (rows[:3], rows[-3:]))
    if steps != len(rows) or rows[-1][1] < 9.9e-3:
        fail("switched on again: %d steps in the summary, %d rows to %g s" % (steps, len(rows), rows[-1][1]))
    if wall < 0.95 * simulated / PACE:
        fail("switched on again: the new run took %.3f s wall for %g s at --pace %g" % (wall, simulated, PACE))
    if not os.path.getsize(os.path.join(work, "rc-plot.svg")):
        fail("switched on again: no plot")


def double_clicked_power(workbench, close_request, examples, work):
    # A run of 8 steps, then Power clicked twice within 20 ms: the new run
    # is off again before its first step (62.5 ms at this pace) and leaves
    # the files of the run before as they are.
    run = Run(workbench, [os.path.join(examples, "rc.cir"), "--pace", "0.001", "--end", "00:00:00:000500",
                          "--out", work])
    window = find_windows(1)[0]
    run.read_until("the windows stay open")
    before = samples(os.path.join(work, "rc.csv"))
    picture = os.path.getmtime(os.path.join(work, "rc.png"))
    subprocess.run(["xdotool", "mousemove", "--window", window, str(POWER[0]), str(POWER[1]),
                    "click", "--repeat", "2", "--delay", "20", "1"], check=True)
    time.sleep(0.5)
    run.close(close_request, [window])
    after = samples(os.path.join(work, "rc.csv"))
    if len(before) < 7 or after != before or os.path.getmtime(os.path.join(work, "rc.png")) != picture:
        fail("double click: %d rows before, %d after\n%s%s" % (len(before), len(after), run.out, run.err))
    if "files of its run before are kept" not in run.err:
        fail("double click: nothing said of the empty run\n" + run.err)


def cascaded(workbench, close_request, examples, work):
    for netlist, count in (("two_circuits.cir", 2), ("controlled.cir", 3)):
        run = Run(workbench, [os.path.join(examples, netlist), "--instrument", "all", "--out", work])
        run.read_until("the windows stay open")
        windows = find_windows(count)
        places = []
        for w in windows:
            geometry = subprocess.run(["xdotool", "getwindowgeometry", w], capture_output=True, text=True).stdout
            m = re.search(r"Position: (-?\d+),(-?\d+)", geometry)
            places.append((int(m.group(1)), int(m.group(2))))
        code = run.close(close_request, windows)
        places.sort()
        expected = [(places[0][0] + 32 * i, places[0][1] + 32 * i) for i in range(count)]
        if code != 0 or places != expected:
            fail("%s: exit %d, windows at %r, not cascaded by 32 px" % (netlist, code, places))


def wake_ups(pid):
    """The times the program's window thread (its first) has gone to sleep
    so far. The other threads are left out: a sanitizer's own thread wakes
    ten times a second."""
    with open("/proc/%d/task/%d/status" % (pid, pid)) as f:
        return sum(int(l.split()[1]) for l in f if l.startswith("voluntary_ctxt_switches"))


def asleep_while_idle(workbench, close_request, examples, work):
    # Idle, nothing may wake the window thread: a look every few tens of
    # milliseconds is 60 or more wake-ups in the 3 s watched.
    def watch(run, what):
        time.sleep(0.5)  # the last repaint drawn
        before = wake_ups(run.proc.pid)
        time.sleep(3)
        woken = wake_ups(run.proc.pid) - before
        if woken > 10:
            run.fail("%s: the window thread woke %d times in 3 s" % (what, woken))

    # SIGTERM switches a run off (143); the windows of a run that ended go
    # with the run's own exit code.
    def stopped(run, what, code):
        run.proc.send_signal(signal.SIGTERM)
        try:
            run.proc.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            run.fail("%s: SIGTERM did not end the program within 10 s" % what)
        if run.proc.returncode != code:
            fail("%s: exit %d after SIGTERM, not %d" % (what, run.proc.returncode, code))

    run = Run(workbench, [os.path.join(examples, "rc.cir"), "--pace", str(PACE), "--out", work])
    window = find_windows(1)[0]
    time.sleep(0.5)
    click(window, PAUSE)
    watch(run, "paused")
    stopped(run, "paused", 143)
    run = Run(workbench, [os.path.join(examples, "rc.cir"), "--out", work])
    run.read_until("the windows stay open")
    find_windows(1)
    watch(run, "kept open")
    stopped(run, "kept open", 0)


def main():
    workbench, close_request, examples = sys.argv[1:4]
    work = tempfile.mkdtemp(prefix="window_live_run_")
    try:
        for check in (turned_time_base, held_by_pause, switched_on_again, double_clicked_power, cascaded,
                      asleep_while_idle):
            out = os.path.join(work, check.__name__)
            os.mkdir(out)
            check(workbench, close_request, examples, out)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("window live run: ok")


if __name__ == "__main__":
    main()
