#!/usr/bin/env python3
"""Draws the main program's icons and toolbar strips (own simple art) into res/."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.dirname(HERE)
GREY = (192, 192, 192)  # the toolbar's mapped background


def canvas(w, h, fill):
    return [[fill for _ in range(w)] for _ in range(h)]


def disc(img, cx, cy, r, colour):
    for y in range(len(img)):
        for x in range(len(img[0])):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                img[y][x] = colour


def rect(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(img), y1)):
        for x in range(max(0, x0), min(len(img[0]), x1)):
            img[y][x] = colour


def line(img, x0, y0, x1, y1, colour, width=1.0):
    steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 4) + 1
    for i in range(steps + 1):
        t = i / steps
        disc(img, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width, colour)


def triangle(img, pts, colour):
    (ax, ay), (bx, by), (cx, cy) = pts
    for y in range(len(img)):
        for x in range(len(img[0])):
            px, py = x + 0.5, y + 0.5
            d1 = (px - bx) * (ay - by) - (ax - bx) * (py - by)
            d2 = (px - cx) * (by - cy) - (bx - cx) * (py - cy)
            d3 = (px - ax) * (cy - ay) - (cx - ax) * (py - ay)
            if not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0)):
                img[y][x] = colour


def dib(img, mask):
    """A 24-bit bottom-up DIB with its 1-bit AND mask (1 = transparent), as an icon holds it."""
    h, w = len(img), len(img[0])
    header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 24, 0, 0, 0, 0, 0, 0)
    rows = b''
    for y in reversed(range(h)):
        row = b''.join(bytes((b, g, r)) for (r, g, b) in img[y])
        rows += row + b'\0' * ((4 - len(row) % 4) % 4)
    masks = b''
    for y in reversed(range(h)):
        bits = 0
        row = b''
        for x in range(w):
            bits = (bits << 1) | (0 if mask[y][x] else 1)
            if x % 8 == 7:
                row += bytes((bits,))
                bits = 0
        row += b'\0' * ((4 - len(row) % 4) % 4)
        masks += row
    return header + rows + masks


def icon(path, draw):
    images = []
    for size in (32, 16):
        img = canvas(size, size, (0, 0, 0))
        mask = [[False] * size for _ in range(size)]
        draw(img, mask, size / 32.0)
        images.append((size, dib(img, mask)))
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 24, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, 'wb') as f:
        f.write(out)


def painter(shapes):
    """Draws shapes (functions of img, scale) and marks every non-black pixel as opaque."""
    def draw(img, mask, s):
        for shape in shapes:
            shape(img, s)
        for y in range(len(img)):
            for x in range(len(img[0])):
                mask[y][x] = img[y][x] != (0, 0, 0)
    return draw


def program_icon(img, s):
    # A server box with three links fanning out: the program finds servers on the network.
    rect(img, int(4 * s), int(17 * s), int(28 * s), int(28 * s), (30, 90, 140))
    rect(img, int(6 * s), int(20 * s), int(26 * s), int(22 * s), (200, 220, 240))
    rect(img, int(22 * s), int(24 * s), int(25 * s), int(26 * s), (120, 230, 120))
    for x in (6, 16, 26):
        line(img, 16 * s, 16 * s, x * s, 6 * s, (240, 160, 30), 1.2 * s + 0.3)
        disc(img, x * s, 5 * s, 3 * s + 0.5, (240, 160, 30))


def status_good(img, s):
    disc(img, 16 * s, 16 * s, 13 * s, (30, 150, 50))
    line(img, 9 * s, 16 * s, 14 * s, 22 * s, (255, 255, 255), 1.6 * s + 0.3)
    line(img, 14 * s, 22 * s, 23 * s, 10 * s, (255, 255, 255), 1.6 * s + 0.3)


def status_warning(img, s):
    triangle(img, ((16 * s, 2 * s), (30 * s, 29 * s), (2 * s, 29 * s)), (235, 190, 20))
    rect(img, int(15 * s), int(10 * s), int(17 * s) + 1, int(21 * s), (40, 40, 40))
    rect(img, int(15 * s), int(24 * s), int(17 * s) + 1, int(26 * s) + 1, (40, 40, 40))


def status_error(img, s):
    disc(img, 16 * s, 16 * s, 13 * s, (200, 30, 30))
    line(img, 10 * s, 10 * s, 22 * s, 22 * s, (255, 255, 255), 1.6 * s + 0.3)
    line(img, 22 * s, 10 * s, 10 * s, 22 * s, (255, 255, 255), 1.6 * s + 0.3)


def bmp(path, img):
    h, w = len(img), len(img[0])
    rows = b''
    for y in reversed(range(h)):
        row = b''.join(bytes((b, g, r)) for (r, g, b) in img[y])
        rows += row + b'\0' * ((4 - len(row) % 4) % 4)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    head = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    with open(path, 'wb') as f:
        f.write(head + info + rows)


def strip(cells):
    img = canvas(17 * len(cells), 17, GREY)
    for i, cell in enumerate(cells):
        sub = canvas(17, 17, GREY)
        cell(sub)
        for y in range(17):
            for x in range(17):
                img[y][17 * i + x] = sub[y][x]
    return img


def stop(c):
    disc(c, 8.5, 8.5, 7, (190, 20, 20))
    rect(c, 4, 7, 13, 10, (255, 255, 255))


def refresh(c):
    for a in range(40, 330, 6):
        t = math.radians(a)
        disc(c, 8.5 + 5.5 * math.cos(t), 8.5 - 5.5 * math.sin(t), 1.1, (20, 130, 40))
    triangle(c, ((11, 1), (16, 5), (10, 7)), (20, 130, 40))


def blank(c):
    pass


def modify(c):
    rect(c, 2, 2, 12, 15, (255, 255, 255))
    for y in (5, 8, 11):
        rect(c, 4, y, 10, y + 1, (90, 90, 90))
    line(c, 15, 4, 8, 12, (30, 60, 160), 1.0)


if __name__ == '__main__':
    icon(os.path.join(RES, 'Kestrune.ico'), painter([program_icon]))
    icon(os.path.join(RES, 'status_error.ico'), painter([status_error]))
    icon(os.path.join(RES, 'status_warning.ico'), painter([status_warning]))
    icon(os.path.join(RES, 'status_good.ico'), painter([status_good]))
    bmp(os.path.join(RES, 'viewselect.bmp'), strip([stop, refresh, blank, modify]))
    # Stand-in images of the tools bar until its own bitmap is in the tree.
    tones = [(120, 40, 40), (40, 90, 150), (40, 130, 60), (150, 110, 30),
             (90, 40, 130), (60, 60, 60), (60, 60, 60), (60, 60, 60)]
    bmp(os.path.join(RES, 'tools_standin.bmp'),
        strip([lambda c, t=t: rect(c, 3, 3, 14, 14, t) for t in tones]))
