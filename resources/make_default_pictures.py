#!/usr/bin/env python3
"""Writes Valdrin's default board and stone pictures (24-bit BMP files) from nothing but arithmetic:
board/board-default.bmp, a wood tone that tiles without seams, stones/black.bmp and
stones/white.bmp, the slate and shell textures of the picture stones, and tree/branch_tree.bmp, the
14 item pictures of the branch tree. Run it from any folder."""
import math
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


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
    with open(path, 'wb') as f:
        f.write(header + info + data)


def clamp(v):
    return max(0, min(255, int(round(v))))


def periodic_noise(size, cells, seed):
    """Smooth value noise that wraps around a size x size square."""
    rnd = random.Random(seed)
    grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]
    step = size / cells

    def value(x, y):
        gx, gy = x / step, y / step
        x0, y0 = int(gx) % cells, int(gy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        fx, fy = gx - int(gx), gy - int(gy)
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        top = grid[y0][x0] * (1 - fx) + grid[y0][x1] * fx
        bottom = grid[y1][x0] * (1 - fx) + grid[y1][x1] * fx
        return top * (1 - fy) + bottom * fy
    return value


def board(size=256):
    # Grain runs top to bottom; every term has a whole number of periods across the tile.
    warp = periodic_noise(size, 8, 11)
    fine = periodic_noise(size, 64, 12)
    two_pi = 2 * math.pi

    def pixel(x, y):
        bend = 2.5 * warp(x, y)
        rings = math.sin(two_pi * (9 * x / size) + bend + 0.4 * math.sin(two_pi * y / size))
        streak = 0.5 + 0.5 * rings
        t = 0.55 * streak ** 3 + 0.25 * fine(x, y)
        return clamp(228 - 48 * t), clamp(184 - 50 * t), clamp(112 - 44 * t)
    write_bmp(os.path.join(HERE, 'board', 'board-default.bmp'), size, size, pixel)


def stones(size=128):
    slate = periodic_noise(size, 16, 21)
    speck = periodic_noise(size, 64, 22)
    shell = periodic_noise(size, 6, 23)
    grain = periodic_noise(size, 48, 24)

    def black(x, y):
        v = 22 + 16 * slate(x, y) + 10 * speck(x, y)
        return clamp(v), clamp(v), clamp(v + 3)

    def white(x, y):
        # Clamshell stripes: gently waving bands with a fine grain.
        band = 0.5 + 0.5 * math.sin(2 * math.pi * (y / 9.0 + 1.5 * shell(x, y)))
        v = 236 - 14 * band - 8 * grain(x, y)
        return clamp(v), clamp(v - 1), clamp(v - 5)
    write_bmp(os.path.join(HERE, 'stones', 'black.bmp'), size, size, black)
    write_bmp(os.path.join(HERE, 'stones', 'white.bmp'), size, size, white)


TREE_MASK = (0, 128, 128)


def inside(x, y, cx, cy, r):
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def tree_images():
    """16 x 16 pictures side by side, RGB(0, 128, 128) where nothing is drawn: 0-3 a black and a white
    stone, plain and marked (the selected item); 4 and 5 a node without a move that starts a level;
    6 and 7 a plain node; 8 and 9 empty (not used); 10-13 the stones of a node that starts a level.
    A level start is the smaller picture in the lower right with a branch in the upper left."""
    # A fork: a stem that splits in two.
    branch = {(3, 4), (3, 5), (3, 6), (3, 7), (2, 3), (1, 2), (0, 1), (4, 3), (5, 2), (6, 1),
              (1, 1), (5, 1), (2, 2), (4, 2), (0, 0), (6, 0)}

    def stone(x, y, black, marked, cx, cy, r):
        if not inside(x, y, cx, cy, r):
            return None
        if marked and inside(x, y, cx, cy, r * 0.38):
            return (220, 30, 30)
        if not inside(x, y, cx, cy, r - 1):
            return (0, 0, 0) if black else (70, 70, 70)
        if black:
            return (150, 150, 150) if inside(x, y, cx - r / 3, cy - r / 3, 1.3) else (35, 35, 40)
        return (205, 205, 200) if not inside(x, y, cx - 0.8, cy - 0.8, r - 1.6) else (250, 250, 246)

    def node(x, y, marked, cx, cy, r):
        if not inside(x, y, cx, cy, r):
            return None
        if not inside(x, y, cx, cy, r - 1):
            return (60, 60, 60)
        return (220, 30, 30) if marked else (160, 160, 160)

    def picture(index, x, y):
        level = index in (4, 5, 10, 11, 12, 13)
        if level and (x, y) in branch:
            return (0, 90, 200)
        cx, cy, r = (10, 10, 5.5) if level else (8, 8, 6.5)
        marked = index % 2 == 1
        if index in (0, 1, 10, 11):
            return stone(x, y, True, marked, cx, cy, r)
        if index in (2, 3, 12, 13):
            return stone(x, y, False, marked, cx, cy, r)
        if index in (4, 5, 6, 7):
            return node(x, y, marked, cx, cy, 4)
        return None

    def pixel(x, y):
        return picture(x // 16, x % 16, y) or TREE_MASK
    write_bmp(os.path.join(HERE, 'tree', 'branch_tree.bmp'), 16 * 14, 16, pixel)


if __name__ == '__main__':
    board()
    stones()
    tree_images()
