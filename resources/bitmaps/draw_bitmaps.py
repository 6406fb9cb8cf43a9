#!/usr/bin/env python3
"""Draws the program's own bitmap resources as uncompressed .bmp files.

Run from anywhere: python3 resources/bitmaps/draw_bitmaps.py [--preview DIR]
The .bmp files are committed; this script only documents how they were made.
Every file is a standard bottom-up bitmap with a 40-byte information header.
The top-left pixel of every transparent image is its background colour.
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

MAGENTA = (255, 0, 255)  # background of the transparent images


class Canvas:
    """A grid of palette indexes (or RGB tuples for 24-bit images)."""

    def __init__(self, width, height, fill):
        self.width = width
        self.height = height
        self.px = [[fill] * width for _ in range(height)]

    def set(self, x, y, value):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = value

    def get(self, x, y):
        return self.px[y][x]

    def rect(self, x1, y1, x2, y2, value):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                self.set(x, y, value)

    def disc(self, cx, cy, r, value):
        for y in range(self.height):
            for x in range(self.width):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, value)

    def ellipse(self, cx, cy, rx, ry, angle, value):
        ca, sa = math.cos(angle), math.sin(angle)
        for y in range(self.height):
            for x in range(self.width):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                u = dx * ca + dy * sa
                v = -dx * sa + dy * ca
                if (u / rx) ** 2 + (v / ry) ** 2 <= 1.0:
                    self.set(x, y, value)

    def polygon(self, points, value):
        """Fills a polygon by the even-odd rule, sampled at pixel centres."""
        for y in range(self.height):
            yc = y + 0.5
            xs = []
            for i in range(len(points)):
                (x1, y1), (x2, y2) = points[i], points[(i + 1) % len(points)]
                if (y1 <= yc < y2) or (y2 <= yc < y1):
                    xs.append(x1 + (yc - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(self.width):
                    if a <= x + 0.5 < b:
                        self.set(x, y, value)

    def outline(self, inside, border):
        """Paints border around every pixel whose value is in inside."""
        marks = []
        for y in range(self.height):
            for x in range(self.width):
                if self.px[y][x] in inside:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < self.width and 0 <= ny < self.height:
                        if self.px[ny][nx] in inside:
                            marks.append((x, y))
                            break
        for x, y in marks:
            self.px[y][x] = border


def write_bmp(path, canvas, bits, palette=None):
    width, height = canvas.width, canvas.height
    if bits == 4:
        row_len = ((width + 7) // 8) * 4
    elif bits == 8:
        row_len = (width + 3) // 4 * 4
    else:
        row_len = (width * 3 + 3) // 4 * 4
    colours = 0 if bits == 24 else (1 << bits)
    pal = b""
    if colours:
        entries = list(palette) + [(0, 0, 0)] * (colours - len(palette))
        pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in entries)
    rows = []
    for y in range(height - 1, -1, -1):  # bottom-up
        row = bytearray()
        if bits == 4:
            for x in range(0, width, 2):
                hi = canvas.get(x, y)
                lo = canvas.get(x + 1, y) if x + 1 < width else 0
                row.append((hi << 4) | lo)
        elif bits == 8:
            row.extend(canvas.get(x, y) for x in range(width))
        else:
            for x in range(width):
                r, g, b = canvas.get(x, y)
                row.extend((b, g, r))
        row.extend(b"\0" * (row_len - len(row)))
        rows.append(bytes(row))
    pixels = b"".join(rows)
    offset = 14 + 40 + len(pal)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                       colours, 0)
    with open(path, "wb") as f:
        f.write(header + info + pal + pixels)


def write_preview(path, canvas, palette, scale):
    """A scaled PNG of the image, for looking at it."""
    raw = bytearray()
    for y in range(canvas.height):
        line = bytearray([0])
        for x in range(canvas.width):
            v = canvas.get(x, y)
            rgb = v if isinstance(v, tuple) else palette[v]
            if rgb == MAGENTA:
                rgb = (200, 220, 200) if (x + y) % 2 else (230, 240, 230)
            line.extend(bytes(rgb) * scale)
        raw.extend(bytes(line) * scale)

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    w, h = canvas.width * scale, canvas.height * scale
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# A 5 x 7 face for the word marks.
LETTERS = {
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "u": [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "n": [".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
}


def draw_word(canvas, word, x0, y0, scale, gap, value):
    x = x0
    for ch in word:
        glyph = LETTERS[ch]
        for gy, line in enumerate(glyph):
            for gx, c in enumerate(line):
                if c == "#":
                    canvas.rect(x + gx * scale, y0 + gy * scale, x + gx * scale + scale - 1,
                                y0 + gy * scale + scale - 1, value)
        x += 5 * scale + gap
    return x - gap


def word_width(word, scale, gap):
    return len(word) * (5 * scale + gap) - gap


# Palettes of the 4-bit images: index 0 is the transparent background.
ARROW_PAL = [MAGENTA, (0, 0, 0), (40, 60, 120)]
LIGHT_ON_PAL = [MAGENTA, (0, 0, 0), (0, 110, 0), (0, 200, 0), (120, 255, 120), (230, 255, 230)]
LIGHT_OFF_PAL = [MAGENTA, (0, 0, 0), (30, 40, 30), (60, 75, 60), (100, 115, 100)]
CHECK_ON_PAL = [MAGENTA, (0, 90, 0), (0, 200, 0), (150, 255, 150)]
CHECK_OFF_PAL = [MAGENTA, (60, 0, 0), (140, 0, 0), (200, 90, 90)]
TERMINAL_PAL = [MAGENTA, (0, 0, 0), (70, 70, 80), (120, 120, 135), (150, 230, 160), (230, 230, 230),
                (220, 60, 40)]
RECEIPT_PAL = [(255, 255, 255), (255, 0, 0), (0, 0, 0)]


def arrow_up():
    c = Canvas(12, 24, 0)
    c.polygon([(6, 1), (11.5, 11), (0.5, 11)], 2)
    c.rect(4, 11, 7, 22, 2)
    c.outline({2}, 1)
    return c


def rotate(canvas, turns):
    """Turns the image by 90 degrees clockwise, turns times."""
    for _ in range(turns):
        r = Canvas(canvas.height, canvas.width, 0)
        for y in range(canvas.height):
            for x in range(canvas.width):
                r.set(canvas.height - 1 - y, x, canvas.get(x, y))
        canvas = r
    return canvas


def light(on):
    c = Canvas(24, 24, 0)
    c.disc(12, 12, 11, 1)
    if on:
        c.disc(12, 12, 10, 2)
        c.disc(12, 12, 8.5, 3)
        c.disc(10, 10, 5, 4)
        c.disc(9, 9, 2.2, 5)
    else:
        c.disc(12, 12, 10, 2)
        c.disc(12, 12, 8.5, 3)
        c.disc(10, 10, 3.5, 4)
    return c


def check_dot(on):
    c = Canvas(8, 8, 0)
    c.disc(4, 4, 4, 1)
    c.disc(4, 4, 3, 2)
    c.disc(3.3, 3.3, 1.2, 3)
    return c


def terminal():
    c = Canvas(18, 17, 0)
    c.rect(4, 0, 13, 16, 1)      # body outline
    c.rect(5, 1, 12, 15, 2)      # body
    c.rect(6, 2, 11, 7, 1)       # screen frame
    c.rect(7, 3, 10, 6, 4)       # screen
    for ky in (9, 11, 13):
        for kx in (6, 8, 10):
            c.set(kx, ky, 5)
            c.set(kx + 1, ky, 3)
    c.set(10, 13, 6)             # the red Enter key
    c.set(4, 0, 0)
    c.set(13, 0, 0)
    c.set(4, 16, 0)
    c.set(13, 16, 0)
    return c


def plant():
    pal = [MAGENTA, (0, 0, 0)]
    greens = []
    for i in range(6):  # dark to light leaf greens
        greens.append(len(pal))
        pal.append((20 + i * 22, 80 + i * 28, 20 + i * 14))
    pot = []
    for i in range(4):  # dark to light terracotta
        pot.append(len(pal))
        pal.append((130 + i * 25, 55 + i * 15, 30 + i * 10))
    soil = len(pal)
    pal.append((70, 45, 25))
    stem = len(pal)
    pal.append((40, 100, 30))
    c = Canvas(119, 131, 0)
    # Pot: a trapezoid with a rim, lit from the left.
    c.polygon([(32, 98), (87, 98), (80, 130), (39, 130)], pot[1])
    c.polygon([(36, 98), (50, 98), (47, 130), (41, 130)], pot[2])
    c.polygon([(72, 98), (87, 98), (80, 130), (76, 130)], pot[0])
    c.rect(28, 90, 90, 99, pot[2])
    c.rect(30, 90, 50, 99, pot[3])
    c.rect(28, 90, 90, 91, pot[3])
    c.rect(32, 87, 86, 89, soil)
    # Stems from the soil to the leaves.
    for (x2, y2) in ((30, 40), (59, 18), (88, 40), (44, 28), (74, 28), (20, 66), (98, 66)):
        steps = 40
        for s in range(steps + 1):
            t = s / steps
            x = 59 + (x2 - 59) * t
            y = 88 + (y2 - 88) * t
            c.rect(int(x), int(y), int(x) + 1, int(y), stem)
    # Leaves: ellipses along the stems, each with a darker half and a midrib.
    leaves = [(30, 42, 22, 8, -0.9), (88, 42, 22, 8, 0.9), (59, 22, 24, 8, math.pi / 2),
              (44, 30, 20, 7, -1.2), (74, 30, 20, 7, 1.2), (20, 66, 20, 7, -0.35),
              (98, 66, 20, 7, 0.35), (38, 60, 18, 6, -0.6), (80, 60, 18, 6, 0.6)]
    for n, (cx, cy, rx, ry, a) in enumerate(leaves):
        shade = 1 + n % 3
        c.ellipse(cx, cy, rx + 1, ry + 1, a, greens[0])
        c.ellipse(cx, cy, rx, ry, a, greens[shade + 1])
        c.ellipse(cx - math.sin(a) * ry * 0.35, cy + math.cos(a) * ry * 0.35, rx * 0.9, ry * 0.45,
                  a, greens[shade])
        for s in range(-int(rx * 0.85), int(rx * 0.85)):
            c.set(int(cx + math.cos(a) * s), int(cy + math.sin(a) * s), greens[shade + 2])
    c.outline(set(range(1, len(pal))), 1)
    return c, pal


def banner_logo():
    c = Canvas(77, 34, MAGENTA)
    width = word_width("Quorin", 2, 2)
    x0 = (77 - width) // 2
    blue = (20, 60, 170)
    draw_word(c, "Quorin", x0, 3, 2, 2, blue)
    # A light upper half on every letter gives the mark some depth.
    for y in range(3, 10):
        for x in range(77):
            if c.get(x, y) == blue:
                c.set(x, y, (60, 110, 220))
    c.rect(x0, 22, x0 + width - 1, 24, (230, 90, 30))
    c.rect(x0, 22, x0 + width // 3, 24, (250, 170, 40))
    c.outline({blue, (60, 110, 220), (230, 90, 30), (250, 170, 40)}, (255, 255, 255))
    return c


def receipt_logo():
    c = Canvas(200, 80, 0)
    width = word_width("Quorin", 4, 4)
    x0 = (200 - width) // 2
    draw_word(c, "Quorin", x0, 10, 4, 4, 2)
    c.rect(x0, 48, x0 + width - 1, 53, 1)
    c.rect(x0, 58, x0 + width - 1, 59, 2)
    c.disc(x0 - 14, 51, 6, 1)
    c.disc(x0 + width + 13, 51, 6, 1)
    return c


def main():
    preview = None
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview = sys.argv[2]
        os.makedirs(preview, exist_ok=True)
    plant_canvas, plant_pal = plant()
    images = [
        ("518_plant", plant_canvas, 8, plant_pal),
        ("517_terminal", terminal(), 4, TERMINAL_PAL),
        ("132_arrow_up", arrow_up(), 4, ARROW_PAL),
        ("133_arrow_down", rotate(arrow_up(), 2), 4, ARROW_PAL),
        ("136_arrow_right", rotate(arrow_up(), 1), 4, ARROW_PAL),
        ("137_arrow_left", rotate(arrow_up(), 3), 4, ARROW_PAL),
        ("129_banner_logo", banner_logo(), 24, None),
        ("135_receipt_logo", receipt_logo(), 4, RECEIPT_PAL),
        ("138_light_on", light(True), 4, LIGHT_ON_PAL),
        ("139_light_off", light(False), 4, LIGHT_OFF_PAL),
        ("519_checked", check_dot(True), 4, CHECK_ON_PAL),
        ("520_unchecked", check_dot(False), 4, CHECK_OFF_PAL),
    ]
    for name, canvas, bits, pal in images:
        write_bmp(os.path.join(HERE, name + ".bmp"), canvas, bits, pal)
        if preview:
            scale = 8 if canvas.width <= 24 else 4
            write_preview(os.path.join(preview, name + ".png"), canvas, pal, scale)


if __name__ == "__main__":
    main()
