#!/usr/bin/env python3
"""Writes the Helper's board pictures from nothing but arithmetic.

Without arguments, into resources/helper/: bitmaps/132.bmp (the 69 x 75 board tile), bitmaps/149.bmp
and bitmaps/147.bmp (23 x 23 black and white stones on the red key), and the image set
StoneBase/sb_bgn.jpg, sb_board.jpg, sb_bstone.png, sb_wstone.png (the JPEG files through
ImageMagick's /usr/bin/convert).
With --board-data FOLDER: the board data folder, files named by resource id: 20002.bmp (the tile)
and, for k = 10..59, 20100+k.bmp and 20200+k.bmp (k x k stones on the red key). Files already there
are left alone, so a user's own pictures stay.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RED = (255, 0, 0)


def write_bmp(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b), y from the top; rows are stored bottom-up, padded to 4 bytes."""
    row_bytes = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        data += row
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + '.new', 'wb') as f:
        f.write(header + info + data)
    os.replace(path + '.new', path)


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(pixel(x, y))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(png)


def write_jpeg(path, width, height, pixel):
    with tempfile.TemporaryDirectory() as folder:
        bmp = os.path.join(folder, 'picture.bmp')
        write_bmp(bmp, width, height, pixel)
        subprocess.run(['/usr/bin/convert', bmp, '-quality', '92', path], check=True)


def clamp(v):
    return max(0, min(255, int(round(v))))


def wood(width, height, light=1.0):
    """A wood tone that tiles without seams: every wave has whole periods across the tile."""
    two_pi = 2 * math.pi

    def pixel(x, y):
        u, v = x / width, y / height
        bend = 0.6 * math.sin(two_pi * v) + 0.3 * math.sin(two_pi * (2 * u + v))
        rings = math.sin(two_pi * 5 * u + 2.5 * bend)
        fine = 0.5 + 0.5 * math.sin(two_pi * (23 * u + 3 * v)) * math.sin(two_pi * 7 * v)
        t = 0.5 * (0.5 + 0.5 * rings) ** 3 + 0.2 * fine
        return clamp(light * (232 - 46 * t)), clamp(light * (190 - 48 * t)), clamp(light * (118 - 42 * t))
    return pixel


def stone_shade(colour, dx, dy, r):
    """The colour of a lit stone at (dx, dy) from its centre, r its radius."""
    lx, ly = dx / r + 0.35, dy / r + 0.35
    light = max(0.0, 1.0 - math.sqrt(lx * lx + ly * ly))
    if colour == 'black':
        v = 30 + 90 * light ** 2
        return clamp(v), clamp(v), clamp(v + 4)
    v = 206 + 46 * light
    return clamp(v), clamp(v), clamp(v - 6)


def keyed_stone(colour, size):
    """A stone with a hard edge on the red key, so that no blended red fringe remains."""
    r = size / 2.0

    def pixel(x, y):
        dx, dy = x + 0.5 - r, y + 0.5 - r
        if dx * dx + dy * dy > r * r:
            return RED
        return stone_shade(colour, dx, dy, r)
    return pixel


def alpha_stone(colour, size):
    """A stone whose edge fades into transparency."""
    r = size / 2.0 - 0.5

    def pixel(x, y):
        dx, dy = x + 0.5 - size / 2.0, y + 0.5 - size / 2.0
        d = math.sqrt(dx * dx + dy * dy)
        alpha = clamp(255 * min(1.0, max(0.0, r - d + 0.5)))
        red, green, blue = stone_shade(colour, dx, dy, r)
        return red, green, blue, alpha
    return pixel


def resources():
    out = os.path.join(HERE, 'helper')
    write_bmp(os.path.join(out, 'bitmaps', '132.bmp'), 69, 75, wood(69, 75))
    write_bmp(os.path.join(out, 'bitmaps', '149.bmp'), 23, 23, keyed_stone('black', 23))
    write_bmp(os.path.join(out, 'bitmaps', '147.bmp'), 23, 23, keyed_stone('white', 23))
    base = os.path.join(out, 'StoneBase')
    os.makedirs(base, exist_ok=True)
    write_jpeg(os.path.join(base, 'sb_bgn.jpg'), 128, 128,
               lambda x, y: (clamp(70 + 10 * math.sin(2 * math.pi * (x + y) / 64)), 86, 70))
    write_jpeg(os.path.join(base, 'sb_board.jpg'), 256, 256, wood(256, 256, 1.02))
    write_png(os.path.join(base, 'sb_bstone.png'), 128, 128, alpha_stone('black', 128))
    write_png(os.path.join(base, 'sb_wstone.png'), 128, 128, alpha_stone('white', 128))


def board_data(folder):
    def missing(name):
        return not os.path.exists(os.path.join(folder, name))
    if missing('20002.bmp'):
        write_bmp(os.path.join(folder, '20002.bmp'), 128, 128, wood(128, 128, 1.04))
    for k in range(10, 60):
        for base, colour in ((20100, 'black'), (20200, 'white')):
            name = '%d.bmp' % (base + k)
            if missing(name):
                write_bmp(os.path.join(folder, name), k, k, keyed_stone(colour, k))


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == '--board-data':
        board_data(sys.argv[2])
    elif len(sys.argv) == 1:
        resources()
    else:
        sys.exit('usage: make_board_pictures.py [--board-data FOLDER]')
