#!/usr/bin/env python3
"""Counts the opening moves of the records in a folder (*.sgf and *.mgt) without the program's
readers: for every 19 x 19 game whose first node places no stones and whose first move is black,
the point of that move. Prints one line per point, "<letters> <games> <ids>", where ids are the
games' numbers when the files are taken in byte order of their names from 1 on."""
import os
import re
import sys

PROPERTY = re.compile(rb"([A-Z]+)((?:\s*\[(?:[^\]\\]|\\.)*\])+)", re.S)
VALUE = re.compile(rb"\[((?:[^\]\\]|\\.)*)\]", re.S)


def main(folder):
    names = sorted(n for n in os.listdir(folder) if n.endswith((".sgf", ".mgt")))
    counts = {}
    for number, name in enumerate(names, 1):
        with open(os.path.join(folder, name), "rb") as f:
            text = f.read()
        props = [(m.group(1), VALUE.findall(m.group(2))) for m in PROPERTY.finditer(text)]
        size = next((v[0] for k, v in props if k == b"SZ"), b"19")
        if size.strip() != b"19":
            continue
        first_move = next(((k, v) for k, v in props if k in (b"B", b"W")), None)
        if first_move is None or first_move[0] != b"B":
            continue
        # Stones placed before the first move make another position than the empty board.
        if any(k in (b"AB", b"AW") for k, _ in props[: props.index(first_move)]):
            continue
        point = first_move[1][0].decode()
        counts.setdefault(point, []).append(number)
    for point, ids in sorted(counts.items()):
        print(point, len(ids), ",".join(map(str, ids)))


if __name__ == "__main__":
    main(sys.argv[1])
