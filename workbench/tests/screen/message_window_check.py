#!/usr/bin/env python3
"""The host's message window of a workbench run with --window, on a display
(run under scripts/with-xvfb, or on the screen of scripts/test-windows):

- its message lines are drawn: dark text on white in the client area;
- resized (as a user drags its corner), the whole new client area is
  painted: white with the lines, nothing left black or grey.

Usage: message_window_check.py CLOSE_REQUEST COMMAND...

Runs COMMAND (a workbench run with --window; on Windows through wine),
dumps the host's window with xwd, resizes it with xdotool, and ends the
program with a close request (the tool CLOSE_REQUEST) to the instrument
window.
"""
import struct
import subprocess
import sys
import tempfile
import time

HOST_CAPTION = "Little scope workbench: messages"
INSTRUMENT_CAPTION = "Measure layout"
RESIZED = (780, 360)  # within the 800 x 600 screen of scripts/with-xvfb


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def find_window(caption, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        r = subprocess.run(["xdotool", "search", "--name", caption], capture_output=True, text=True)
        if r.stdout.split():
            return r.stdout.split()[-1]
        time.sleep(0.1)
    fail("no window named %r within %d s" % (caption, seconds))


def dump(window):
    """The window's pixels as (width, height, rows of 0xRRGGBB), from xwd."""
    with tempfile.NamedTemporaryFile(suffix=".xwd") as f:
        subprocess.run(["xwd", "-silent", "-id", window, "-out", f.name], check=True)
        data = open(f.name, "rb").read()
    h = struct.unpack(">25I", data[:100])
    header_size, width, height = h[0], h[4], h[5]
    byte_order, bits, bytes_per_line, ncolors = h[7], h[11], h[12], h[19]
    if bits != 32:
        fail("a window dump of %d bits per pixel" % bits)
    start = header_size + ncolors * 12
    order = "<" if byte_order == 0 else ">"
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
        rows.append([v & 0xFFFFFF for v in struct.unpack(order + "%dI" % width, line)])
    return width, height, rows


def client_rows(rows):
    """The rows of the white client area: a quarter white or more (a frame the
    system draws round it, as Wine does without a window manager, is not)."""
    return [y for y, row in enumerate(rows) if sum(1 for v in row if v == 0xFFFFFF) > len(row) // 4]


def dark(v):
    return ((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF) < 3 * 100


def problem(rows, width, want_width, want_height, what):
    """What is wrong with the dump (None: nothing), and the text pixels."""
    ys = client_rows(rows)
    if not ys or width < want_width or len(ys) < want_height - 4:
        return ("%s: no white client area of %d x %d in the %d x %d window (%d white rows)" %
                (what, want_width, want_height, width, len(rows), len(ys)), 0)
    area = [rows[y] for y in range(ys[0], ys[-1] + 1)]
    text = sum(1 for row in area[:60] for v in row if dark(v))
    if text < 100:  # a blank area has none; thin faces (Windows) give a few hundred
        return ("%s: the message lines are not drawn (%d dark pixels at the top of the client area)" % (what, text),
                text)
    unpainted = sum(1 for row in area for v in row if v in (0x000000, 0x808080))
    if unpainted > len(area) * width // 1000:
        return ("%s: %d pixels of the client area are left unpainted (black or grey)" % (what, unpainted), text)
    return (None, text)


def check(window, want_width, want_height, what):
    # Above the instrument window, which may overlap it (a dump shows what
    # the screen shows). The raise and the paint follow at the display's
    # pace: a few tries, each judged whole.
    subprocess.run(["xdotool", "windowraise", window], check=True)
    for attempt in range(40):
        width, height, rows = dump(window)
        wrong, text = problem(rows, width, want_width, want_height, what)
        if wrong is None:
            break
        time.sleep(0.25)
    else:
        fail(wrong)
    print("message window, %s: %d x %d, %d text pixels" % (what, width, height, text))


def main():
    close_request, command = sys.argv[1], sys.argv[2:]
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        host = find_window(HOST_CAPTION, 120)
        instrument = find_window(INSTRUMENT_CAPTION, 60)
        check(host, 640, 200, "as opened")
        subprocess.run(["xdotool", "windowsize", host, str(RESIZED[0]), str(RESIZED[1])], check=True)
        check(host, RESIZED[0] - 20, RESIZED[1] - 40, "resized to %d x %d" % RESIZED)
        subprocess.run([close_request, instrument], check=True)
        try:
            out, _ = proc.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            # Wine without a window manager takes no close request from the
            # display: the close keys, as a user would press them.
            subprocess.run(["xdotool", "windowfocus", "--sync", instrument], check=False)
            subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+F4"], check=True)
            out, _ = proc.communicate(timeout=60)
    except BaseException:
        proc.kill()
        proc.communicate()
        raise
    if proc.returncode != 0:
        fail("exit %d after the close request:\n%s" % (proc.returncode, out.decode(errors="replace")))
    print("message window: ok")


if __name__ == "__main__":
    main()
