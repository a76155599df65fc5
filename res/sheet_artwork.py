#!/usr/bin/env python3
# Draws the Columns page's four button arrows (16 x 16, black on button grey, so that loading
# them with the system colours mapped in follows the current scheme) and the welcome page's
# picture (32 x 32), and writes them as 24-bit bitmaps beside this script.
import os
import struct

FACE, BLACK, WHITE, SHADOW = (192, 192, 192), (0, 0, 0), (255, 255, 255), (128, 128, 128)
BLUE, PAPER = (0, 0, 160), (250, 250, 235)


def write(path, px):
    h, w = len(px), len(px[0])
    row = (w * 3 + 3) & ~3
    data = b''
    for y in range(h - 1, -1, -1):
        line = b''.join(bytes((b, g, r)) for (r, g, b) in px[y])
        data += line + b'\0' * (row - len(line))
    head = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(head + info + data)


def canvas(w, h, c):
    return [[c] * w for _ in range(h)]




def double_arrow(direction):
    px = canvas(16, 16, FACE)
    for x0 in (2, 8):
        for d in range(5):
            for y in range(8 - (4 - d), 8 + (4 - d) + 1):
                x = x0 + d if direction > 0 else x0 + 4 - d
                px[y][x] = BLACK
    return px


def vertical_arrow(up):
    px = canvas(16, 16, FACE)
    for d in range(6):
        y = 3 + d if up else 12 - d
        for x in range(8 - d, 8 + d):
            px[y][x] = BLACK
    for y in (range(9, 14) if up else range(2, 7)):
        for x in range(6, 10):
            px[y][x] = BLACK
    return px


def welcome():
    # A sheet of paper in front of a print server with a blue lamp.
    px = canvas(32, 32, FACE)
    for y in range(14, 28):
        for x in range(3, 29):
            px[y][x] = SHADOW if y in (14, 27) or x in (3, 28) else WHITE
    for y in range(18, 22):
        for x in range(6, 10):
            px[y][x] = BLUE
    for y in range(3, 16):
        for x in range(10, 23):
            px[y][x] = BLACK if y == 3 or x in (10, 22) else PAPER
    for y in (6, 9, 12):
        for x in range(12, 21):
            px[y][x] = SHADOW
    return px


here = os.path.dirname(os.path.abspath(__file__))
write(os.path.join(here, 'sheet_add.bmp'), double_arrow(+1))
write(os.path.join(here, 'sheet_remove.bmp'), double_arrow(-1))
write(os.path.join(here, 'sheet_up.bmp'), vertical_arrow(True))
write(os.path.join(here, 'sheet_down.bmp'), vertical_arrow(False))
write(os.path.join(here, 'sheet_welcome.bmp'), welcome())
