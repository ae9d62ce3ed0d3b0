#!/usr/bin/env python3
"""Draws the library's two bitmaps as 4-bit-per-pixel BMP files with the
standard 16-colour palette:

  resources/image0.bmp   16 x 16   catalogue picture of the current probe
  resources/oscillo.bmp 160 x 160  trace background: grid, axes and ticks

Run from anywhere: python3 scripts/make-bitmaps.py [output folder]
Uses the standard library only.
"""
import math
import os
import struct
import sys

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00),  # 0 black
    (0x80, 0x00, 0x00),  # 1 maroon
    (0x00, 0x80, 0x00),  # 2 green
    (0x80, 0x80, 0x00),  # 3 olive
    (0x00, 0x00, 0x80),  # 4 navy
    (0x80, 0x00, 0x80),  # 5 purple
    (0x00, 0x80, 0x80),  # 6 teal
    (0xC0, 0xC0, 0xC0),  # 7 silver
    (0x80, 0x80, 0x80),  # 8 grey
    (0xFF, 0x00, 0x00),  # 9 red
    (0x00, 0xFF, 0x00),  # 10 lime
    (0xFF, 0xFF, 0x00),  # 11 yellow
    (0x00, 0x00, 0xFF),  # 12 blue
    (0xFF, 0x00, 0xFF),  # 13 fuchsia (magenta)
    (0x00, 0xFF, 0xFF),  # 14 aqua
    (0xFF, 0xFF, 0xFF),  # 15 white
]
BLACK, GREEN, GREY, RED, BLUE, MAGENTA = 0, 2, 8, 9, 12, 13


def bmp4(pixels):
    """A 4-bpp BMP file (bottom-up rows) from rows of palette indices, top row first."""
    height = len(pixels)
    width = len(pixels[0])
    row_bytes = ((width * 4 + 31) // 32) * 4
    body = bytearray()
    for row in reversed(pixels):
        packed = bytearray(row_bytes)
        for x, index in enumerate(row):
            if x % 2 == 0:
                packed[x // 2] |= index << 4
            else:
                packed[x // 2] |= index
        body += packed
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(body), 2835, 2835, 16, 16)
    header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    return header + info + palette + bytes(body)


def image0():
    """The probe: blue ground, a black and grey ring with a short tail on a
    magenta disc, a black two-pixel lead down the middle, a red corner mark."""
    size = 16
    img = [[BLUE] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            r = math.hypot(x - 7.5, y - 7.5)
            if r <= 7.0:
                img[y][x] = MAGENTA
            if 5.0 <= r < 6.2:
                img[y][x] = BLACK
            elif 3.8 <= r < 5.0:
                img[y][x] = GREY
    # Short tail towards the lower right, leaving the ring.
    for (x, y) in [(12, 12), (13, 13), (14, 14), (13, 12), (14, 13), (15, 14), (15, 15)]:
        img[y][x] = BLACK
    # The lead, two pixels wide, from the top edge to the bottom edge.
    for y in range(size):
        img[y][7] = BLACK
        img[y][8] = BLACK
    # Small red mark in the top-left corner.
    for (x, y) in [(0, 0), (1, 0), (0, 1), (1, 1)]:
        img[y][x] = RED
    return img


GRID = [15, 31, 47, 63, 95, 111, 127, 143]
AXIS = 79


def oscillo():
    """The trace background: black, grey horizontal grid lines, green axes
    through the centre with green tick marks five pixels long."""
    size = 160
    img = [[BLACK] * size for _ in range(size)]
    for y in GRID:
        for x in range(size):
            img[y][x] = GREY
    for i in range(size):
        img[AXIS][i] = GREEN
        img[i][AXIS] = GREEN
    for c in GRID:
        for t in range(AXIS - 2, AXIS + 3):
            img[t][c] = GREEN  # ticks on the horizontal axis
            img[c][t] = GREEN  # ticks on the vertical axis
    return img


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources")
    os.makedirs(out, exist_ok=True)
    for name, pixels in (("image0.bmp", image0()), ("oscillo.bmp", oscillo())):
        with open(os.path.join(out, name), "wb") as f:
            f.write(bmp4(pixels))


if __name__ == "__main__":
    main()
