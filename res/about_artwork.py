#!/usr/bin/env python3
# Draws the About box's default picture (134 x 75, a plain emblem on light grey) and writes it as
# a 24-bit bitmap beside this script.
import os
import struct

W, H = 134, 75
GREY, TEAL, WHITE, DARK = (192, 192, 192), (0, 110, 120), (255, 255, 255), (40, 40, 40)


def pixel(x, y):
    cx, cy = W // 2, H // 2
    d = ((x - cx) ** 2) / 1.6 + (y - cy) ** 2
    if d < 26 ** 2 and d > 21 ** 2:
        return DARK
    if d <= 21 ** 2:
        return WHITE if abs(x - cx) < 3 or abs(y - cy) < 2 else TEAL
    return GREY


def write(path):
    row = W * 3 + (-W * 3) % 4
    data = bytearray()
    for y in range(H - 1, -1, -1):
        line = bytearray()
        for x in range(W):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


write(os.path.join(os.path.dirname(os.path.abspath(__file__)), "about.bmp"))
