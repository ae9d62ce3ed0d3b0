#!/usr/bin/env python3
"""Draws the catalogue pictures of the component libraries as 4-bit BMP
files (standard 16-colour palette). Run from the components folder; the
pictures are committed, so the build does not need Python."""
import struct

PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
WHITE, BLACK, BLUE, RED = 15, 0, 12, 9


def write_bmp(path, pixels):
    h, w = len(pixels), len(pixels[0])
    row_bytes = ((w * 4 + 31) // 32) * 4
    data = bytearray()
    for row in reversed(pixels):
        packed = bytearray()
        for x in range(0, w, 2):
            packed.append((row[x] << 4) | (row[x + 1] if x + 1 < w else 0))
        packed += b"\0" * (row_bytes - len(packed))
        data += packed
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(data), 2835, 2835, 16, 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + data)


def canvas(w=16, h=16):
    return [[WHITE] * w for _ in range(h)]


def vline(p, x, y0, y1, c=BLACK):
    for y in range(y0, y1 + 1):
        p[y][x] = c


def hline(p, y, x0, x1, c=BLACK):
    for x in range(x0, x1 + 1):
        p[y][x] = c


def leads(p, x=8, top_end=3, bottom_start=12):
    vline(p, x, 0, top_end)
    vline(p, x, bottom_start, 15)


def resistor():
    p = canvas(); leads(p)
    for y in range(4, 12):
        p[y][6] = p[y][10] = BLACK
    hline(p, 4, 6, 10); hline(p, 11, 6, 10)
    return p


def capacitor():
    p = canvas(); leads(p, top_end=6, bottom_start=9)
    hline(p, 6, 4, 12); hline(p, 9, 4, 12)
    return p


def coil(p, x):
    vline(p, x, 0, 2); vline(p, x, 13, 15)
    for k in range(4):
        y = 3 + 2 * k + k // 2
        p[y][x] = p[y + 1][x + 1] = p[y + 2][x] = BLACK
    return p


def inductor():
    return coil(canvas(), 8)


def coupled():
    p = canvas(32, 16)
    coil(p, 0); coil(p, 30)
    vline(p, 14, 2, 13, BLUE); vline(p, 17, 2, 13, BLUE)
    p[1][2] = p[1][29] = RED  # dotted ends
    return p


def circle(p, cx=8, cy=8, r=5):
    for y in range(16):
        for x in range(16):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if abs(d - r) < 0.6:
                p[y][x] = BLACK


def vsource():
    p = canvas(); leads(p, top_end=2, bottom_start=13); circle(p)
    hline(p, 6, 7, 9, RED); vline(p, 8, 5, 7, RED); hline(p, 10, 7, 9)
    return p


def isource():
    p = canvas(); leads(p, top_end=2, bottom_start=13); circle(p)
    vline(p, 8, 5, 11, BLUE); hline(p, 10, 7, 9, BLUE); p[9][8] = BLUE
    return p


def cccs():
    p = canvas(); leads(p, top_end=2, bottom_start=13)
    for k in range(6):
        p[3 + k][8 - k] = p[3 + k][8 + k] = p[13 - k][8 - k] = p[13 - k][8 + k] = BLACK
    vline(p, 8, 5, 11, BLUE); hline(p, 10, 7, 9, BLUE)
    return p


def diode():
    p = canvas(); leads(p, top_end=4, bottom_start=10)
    for k in range(5):
        hline(p, 5 + k, 4 + k, 12 - k)
    hline(p, 10, 4, 12)
    return p


def ground():
    p = canvas(); vline(p, 8, 0, 7)
    hline(p, 8, 3, 13); hline(p, 10, 5, 11); hline(p, 12, 7, 9)
    return p


if __name__ == "__main__":
    for path, draw in [("basis/ground.bmp", ground), ("passive/resistor.bmp", resistor),
                       ("passive/capacitor.bmp", capacitor), ("passive/inductor.bmp", inductor),
                       ("passive/coupled.bmp", coupled), ("sources/vsource.bmp", vsource),
                       ("sources/isource.bmp", isource), ("sources/cccs.bmp", cccs),
                       ("semis/diode.bmp", diode)]:
        write_bmp(path, draw())
