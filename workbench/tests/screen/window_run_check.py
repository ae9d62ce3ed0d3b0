#!/usr/bin/env python3
"""The workbench run with --window, end to end on a display of its own
(run under scripts/with-xvfb):

- the run goes on live and the windows stay open after it;
- the wheel turns the time-base dial on the open window;
- the close box ends the program cleanly, and --save writes the setting the
  user left on the dial into the netlist;
- closing the host's window during a run switches the instrument off and
  ends the program;
- without a display, --window says so and the run goes on headless;
- --pace N holds the simulated time to at most N times the wall time.

Usage: window_run_check.py WORKBENCH CLOSE_REQUEST EXAMPLES_DIR
"""
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

CAPTION = "Measure layout"
TIME_BASE_DIAL = (226, 142)  # centre of the time-base dial in the window


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def read_until(proc, text, seconds):
    """The program's output up to the first line that holds `text`."""
    seen = b""
    deadline = time.monotonic() + seconds
    fd = proc.stdout.fileno()
    while text.encode() not in seen:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            fail("no line with %r within %d s; output so far:\n%s" % (text, seconds, seen.decode(errors="replace")))
        chunk = os.read(fd, 4096)
        if not chunk:
            fail("the program ended before %r; output:\n%s" % (text, seen.decode(errors="replace")))
        seen += chunk
    return seen.decode(errors="replace")


def find_window(seconds, caption=CAPTION):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        r = subprocess.run(["xdotool", "search", "--name", caption], capture_output=True, text=True)
        ids = r.stdout.split()
        if ids:
            return ids[-1]
        time.sleep(0.05)
    fail("no window named %r" % caption)


def main():
    workbench, close_request, examples = sys.argv[1:4]
    work = tempfile.mkdtemp(prefix="window_run_")
    try:
        netlist = os.path.join(work, "rlc.cir")
        shutil.copy(os.path.join(examples, "rlc.cir"), netlist)
        proc = subprocess.Popen([workbench, "run", netlist, "--window", "--save", "--quiet", "--out", work],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            before = read_until(proc, "the windows stay open", 60)
            window = find_window(10)
            x, y = TIME_BASE_DIAL
            subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y),
                            "click", "4", "click", "4", "click", "4"], check=True)
            subprocess.run([close_request, window], check=True)
            out, err = proc.communicate(timeout=30)
            out = before + out.decode(errors="replace")
            err = err.decode(errors="replace")
        except BaseException:
            proc.kill()
            raise
        if proc.returncode != 0:
            fail("exit code %d after the close box\nstdout:\n%s\nstderr:\n%s" % (proc.returncode, out, err))
        if "summary: Time reached" not in out:
            fail("no summary of a completed run:\n" + out)
        with open(netlist) as f:
            saved = f.read()
        if "*@ Ins1 timebase=18 range=5 divide=0" not in saved:
            fail("the netlist does not keep the dial's new position (15 + 3 notches):\n" + saved)

        # The host's window closed during a long run ends it and the program.
        proc = subprocess.Popen([workbench, "run", netlist, "--window", "--end", "00:00:05:000000", "--quiet",
                                 "--out", work], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            host = find_window(30, "Little scope workbench")
            find_window(30)
            subprocess.run([close_request, host], check=True)
            out, err = proc.communicate(timeout=30)
        except BaseException:
            proc.kill()
            raise
        out = out.decode(errors="replace")
        if "summary:" not in out or "switched off" not in out + err.decode(errors="replace"):
            fail("closing the host's window: exit %d\nstdout:\n%s\nstderr:\n%s" %
                 (proc.returncode, out, err.decode(errors="replace")))

        # No display: said clearly, and the run goes on headless.
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        r = subprocess.run([workbench, "run", netlist, "--window", "--quiet", "--out", work], env=env,
                           capture_output=True, text=True, timeout=60)
        if r.returncode != 0 or "no display" not in r.stderr or "summary: Time reached" not in r.stdout:
            fail("without a display: exit %d\nstdout:\n%s\nstderr:\n%s" % (r.returncode, r.stdout, r.stderr))

        # --pace 0.02: 1 ms simulated takes at least 50 ms of wall time
        # (a lower bound only: a loaded machine may take longer).
        r = subprocess.run([workbench, "run", netlist, "--end", "00:00:00:001000", "--pace", "0.02", "--quiet",
                            "--out", work], env=env, capture_output=True, text=True, timeout=60)
        wall = re.search(r"\| ([0-9.]+) s wall", r.stdout)
        if r.returncode != 0 or wall is None or float(wall.group(1)) < 0.05:
            fail("--pace 0.02 over 1 ms: exit %d\nstdout:\n%s\nstderr:\n%s" % (r.returncode, r.stdout, r.stderr))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("window run: ok")


if __name__ == "__main__":
    main()
