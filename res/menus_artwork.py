#!/usr/bin/env python3
# Draws the button strips of the tree and tools toolbars (17 x 17 pixels a button, 16 colours,
# light grey background) and writes them as tree_toolbar.bmp and tools_toolbar.bmp beside it.
import os
import struct

PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (128, 128, 128), (192, 192, 192), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]
K, DRED, DGRN, OLIVE, NAVY, PURP, TEAL, GRAY, BACK, RED, GRN, YEL, BLUE, MAG, CYAN, WHT = range(16)
SIZE = 17


class Button:
    def __init__(self):
        self.px = [[BACK] * SIZE for _ in range(SIZE)]

    def set(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):  # inclusive corners
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0))
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def page(self, x0, y0, x1, y1):
        self.fill(x0, y0, x1, y1, WHT)
        self.frame(x0, y0, x1, y1, K)
        self.line(x1 + 1, y0 + 1, x1 + 1, y1 + 1, GRAY)
        self.line(x0 + 1, y1 + 1, x1 + 1, y1 + 1, GRAY)

    def window(self, x0, y0, x1, y1):
        self.fill(x0, y0, x1, y1, WHT)
        self.frame(x0, y0, x1, y1, K)
        self.fill(x0 + 1, y0 + 1, x1 - 1, y0 + 2, NAVY)

    def folder(self, x0, y0, x1, y1):
        self.fill(x0, y0 + 2, x1, y1, YEL)
        self.frame(x0, y0 + 2, x1, y1, OLIVE)
        self.fill(x0, y0, x0 + 5, y0 + 2, YEL)
        self.frame(x0, y0, x0 + 5, y0 + 2, OLIVE)
        self.line(x0 + 1, y1 + 1, x1 + 1, y1 + 1, GRAY)

    def sparkle(self, x, y):
        for d in range(-2, 3):
            self.set(x + d, y, YEL)
            self.set(x, y + d, YEL)
        self.set(x, y, WHT)
        for d in (-1, 1):
            self.set(x + d, y + d, K)
            self.set(x + d, y - d, K)


def modify():
    b = Button()
    b.page(2, 1, 11, 14)
    for y in (4, 6, 8):
        b.line(4, y, 9, y, GRAY)
    for i in range(8):  # a pencil lying across the page
        b.set(6 + i, 14 - i, YEL)
        b.set(7 + i, 14 - i, YEL)
        b.set(6 + i, 13 - i, K)
        b.set(8 + i, 14 - i, K)
    b.set(5, 15, K)
    b.set(6, 15, GRAY)
    return b


def delete():
    b = Button()
    for i in range(11):
        for w in (0, 1):
            b.set(3 + i + w, 3 + i, RED)
            b.set(13 - i - w, 3 + i, RED)
        b.set(3 + i, 4 + i, DRED)
        b.set(13 - i, 4 + i, DRED)
    return b


def open_refresh():
    b = Button()
    b.page(1, 1, 9, 12)
    for y in (4, 6, 8):
        b.line(3, y, 7, y, GRAY)
    # two green arrows turning round each other
    b.line(9, 8, 14, 8, DGRN)
    b.line(9, 9, 14, 9, GRN)
    b.fill(14, 8, 15, 13, GRN)
    b.line(8, 13, 14, 13, GRN)
    b.line(8, 14, 14, 14, DGRN)
    b.fill(7, 10, 8, 14, GRN)
    b.line(11, 6, 11, 11, K)
    b.line(10, 7, 12, 7, K)
    return b


def new_view():
    b = Button()
    b.window(1, 3, 12, 14)
    for y in (7, 9, 11):
        b.line(3, y, 10, y, BLUE)
    b.sparkle(13, 3)
    return b


def new_folder():
    b = Button()
    b.folder(1, 5, 13, 14)
    b.sparkle(13, 3)
    return b


def open_new_window():
    b = Button()
    b.window(1, 1, 10, 9)
    b.window(5, 6, 15, 15)
    b.line(8, 11, 12, 11, TEAL)
    b.line(8, 13, 12, 13, TEAL)
    return b


def spare():
    b = Button()
    b.page(3, 1, 13, 15)
    for y in (4, 7, 10, 13):
        b.fill(5, y, 6, y + 1, TEAL)
        b.line(8, y, 11, y, K)
    return b


def exit_door():
    b = Button()
    b.fill(3, 1, 10, 15, DRED)
    b.frame(3, 1, 10, 15, K)
    b.set(8, 8, YEL)
    b.line(9, 8, 15, 8, K)
    b.line(13, 6, 15, 8, K)
    b.line(13, 10, 15, 8, K)
    return b


def virtual_port():
    b = Button()
    # a nine-pin serial connector seen from the front
    b.fill(1, 5, 15, 11, TEAL)
    b.frame(1, 5, 15, 11, K)
    for x in (3, 5, 7, 9, 11, 13):
        b.set(x, 7, WHT)
    for x in (4, 6, 8, 10, 12):
        b.set(x, 9, WHT)
    b.line(2, 12, 15, 12, GRAY)
    b.line(8, 1, 8, 4, K)
    return b


def connection_status():
    b = Button()
    b.fill(1, 2, 14, 11, K)
    b.fill(2, 3, 13, 10, TEAL)
    b.line(3, 8, 5, 8, GRN)
    b.line(5, 8, 7, 4, GRN)
    b.line(7, 4, 9, 9, GRN)
    b.line(9, 9, 12, 6, GRN)
    b.fill(6, 12, 9, 13, GRAY)
    b.line(4, 14, 11, 14, K)
    return b


def search():
    b = Button()
    b.frame(2, 2, 9, 9, K)
    b.fill(3, 3, 8, 8, CYAN)
    b.set(4, 4, WHT)
    b.set(5, 4, WHT)
    for i in range(5):
        b.set(9 + i, 9 + i, K)
        b.set(10 + i, 9 + i, K)
        b.set(10 + i, 10 + i, GRAY)
    return b


def help_contents():
    b = Button()
    b.fill(2, 1, 13, 15, NAVY)
    b.frame(2, 1, 13, 15, K)
    b.line(3, 14, 13, 14, WHT)
    for x, y in ((6, 4), (7, 3), (8, 3), (9, 4), (9, 5), (8, 6), (7, 7), (7, 8), (7, 11)):
        b.set(x, y, YEL)
    return b


def large_icons():
    b = Button()
    for x0, y0 in ((1, 1), (9, 1), (1, 9), (9, 9)):
        b.fill(x0, y0, x0 + 5, y0 + 5, BLUE)
        b.frame(x0, y0, x0 + 5, y0 + 5, K)
    return b


def details():
    b = Button()
    for y in (2, 6, 10, 14):
        b.fill(1, y - 1, 3, y + 1, BLUE)
        b.line(5, y, 15, y, K)
    return b


def small_list():
    b = Button()
    for x0 in (1, 9):
        for y in (2, 6, 10, 14):
            b.fill(x0, y - 1, x0 + 1, y, BLUE)
            b.line(x0 + 3, y, x0 + 6, y, K)
    return b


def write_strip(path, buttons):
    width = SIZE * len(buttons)
    stride = ((width * 4 + 31) // 32) * 4
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up
        line = [buttons[x // SIZE].px[y][x % SIZE] for x in range(width)]
        if len(line) % 2:
            line.append(0)
        data = bytes((line[i] << 4) | line[i + 1] for i in range(0, len(line), 2))
        rows.append(data.ljust(stride, b'\0'))
    pixels = b''.join(rows)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, SIZE, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    with open(path, 'wb') as f:
        f.write(header + info + palette + pixels)


here = os.path.dirname(os.path.abspath(__file__))
write_strip(os.path.join(here, 'tree_toolbar.bmp'),
            [modify(), delete(), open_refresh(), new_view(), new_folder(), open_new_window(), spare()])
write_strip(os.path.join(here, 'tools_toolbar.bmp'),
            [exit_door(), virtual_port(), connection_status(), search(), help_contents(), large_icons(), details(),
             small_list()])
