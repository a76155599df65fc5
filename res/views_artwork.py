#!/usr/bin/env python3
# Draws the device list's row icons (32 and 16 pixels, 10 each, white background), its two check
# boxes (16 pixels, red background) and the view tree's 26 pictures (16 x 13, magenta background),
# and writes them as 24-bit bitmaps beside this script.
import os
import struct

WHITE, RED, MAGENTA = (255, 255, 255), (255, 0, 0), (255, 0, 255)
BLACK, GREY, DARK = (0, 0, 0), (128, 128, 128), (64, 64, 64)
GREEN, YELLOW, ORANGE, BLUE = (0, 160, 0), (255, 220, 0), (230, 120, 0), (0, 0, 200)
FOLDER, FOLDER_EDGE = (240, 200, 60), (150, 110, 0)
LEVEL = [GREY, GREEN, YELLOW, (200, 0, 0), BLUE, DARK, TEAL := (0, 128, 128), (128, 0, 128),
         (0, 96, 160), (96, 96, 0)]


class Strip:
    def __init__(self, w, h, count, back):
        self.w, self.h, self.count = w, h, count
        self.px = [[back] * (w * count) for _ in range(h)]

    def set(self, i, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][i * self.w + x] = c

    def fill(self, i, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(i, x, y, c)

    def frame(self, i, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(i, x, y0, c)
            self.set(i, x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(i, x0, y, c)
            self.set(i, x1, y, c)

    def write(self, path):
        width = self.w * self.count
        row = (width * 3 + 3) & ~3
        data = b''
        for y in range(self.h - 1, -1, -1):
            line = b''.join(bytes((b, g, r)) for (r, g, b) in self.px[y])
            data += line + b'\0' * (row - len(line))
        head = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, width, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(path, 'wb') as f:
            f.write(head + info + data)


def server(strip, i, scale, colour):
    # A box with a lamp: the print server, its lamp in the level's colour.
    s = scale
    strip.fill(i, 1 * s, 4 * s, 14 * s + s - 1, 12 * s + s - 1, (210, 210, 210))
    strip.frame(i, 1 * s, 4 * s, 14 * s + s - 1, 12 * s + s - 1, BLACK)
    strip.fill(i, 3 * s, 6 * s, 6 * s + s - 1, 9 * s + s - 1, colour)
    strip.fill(i, 9 * s, 7 * s, 13 * s, 7 * s + s - 1, DARK)
    strip.fill(i, 9 * s, 10 * s, 13 * s, 10 * s + s - 1, DARK)


def rows(size):
    strip = Strip(size, size, 10, WHITE)
    for i in range(10):
        server(strip, i, size // 16, LEVEL[i])
    return strip


def checks():
    strip = Strip(16, 16, 2, RED)
    for i in range(2):
        strip.fill(i, 2, 2, 13, 13, WHITE)
        strip.frame(i, 2, 2, 13, 13, BLACK)
    for k in range(5):
        strip.set(1, 4 + k, 7 + (k if k < 2 else 4 - k), BLACK)
        strip.set(1, 4 + k, 8 + (k if k < 2 else 4 - k), BLACK)
    for k in range(5, 8):
        strip.set(1, 4 + k, 11 - k, BLACK)
        strip.set(1, 4 + k, 12 - k, BLACK)
    return strip


TINTS = [FOLDER, (120, 170, 240), (150, 220, 150), (240, 150, 150), (200, 160, 230), (240, 180, 110),
         (170, 220, 220), (220, 220, 220)]


def tree():
    strip = Strip(16, 13, 26, MAGENTA)
    for pair in range(8):
        tint = TINTS[pair]
        closed, opened = 2 * pair, 2 * pair + 1
        strip.fill(closed, 1, 1, 6, 2, tint)
        strip.fill(closed, 1, 3, 14, 11, tint)
        strip.frame(closed, 1, 3, 14, 11, FOLDER_EDGE)
        strip.fill(opened, 1, 1, 6, 2, tint)
        strip.fill(opened, 1, 3, 12, 11, tint)
        strip.frame(opened, 1, 3, 12, 11, FOLDER_EDGE)
        for y in range(6, 12):  # the open flap, slanted
            x0 = 4 + (11 - y) // 2
            for x in range(x0, x0 + 11):
                strip.set(opened, x, y, WHITE if y == 6 else tint)
            strip.set(opened, x0, y, FOLDER_EDGE)
            strip.set(opened, x0 + 10, y, FOLDER_EDGE)
    for v in range(10):
        i = 16 + v
        strip.fill(i, 1, 1, 14, 10, WHITE)
        strip.frame(i, 1, 1, 14, 10, BLACK)
        strip.fill(i, 2, 2, 13, 3, LEVEL[v])
        for y in (5, 7, 9):
            strip.fill(i, 3, y, 12, y, GREY)
        strip.fill(i, 5, 11, 10, 12, DARK)
    return strip


here = os.path.dirname(os.path.abspath(__file__))
rows(32).write(os.path.join(here, 'list_large.bmp'))
rows(16).write(os.path.join(here, 'list_small.bmp'))
checks().write(os.path.join(here, 'list_state.bmp'))
tree().write(os.path.join(here, 'view_tree.bmp'))
