#!/usr/bin/env python3
"""Reads PB, PW, RE, EV and DT straight from the SGF headers of a record folder and prints the
game lists every library search should give, for the staged library to be compared against.

IDs follow the byte order of the file names (*.sgf, *.mgt), from 1. Output lines, tab-separated:
  player <side> <filter> <name> <ids>   side 1 black, 2 white, 0 either; filter 0 all, 1 won,
                                        2 draw, 3 lost, 4 unknown; ids ascending
  event <name> <ids>                    ids ascending; names lower-cased, one per event
  dated <from> <to> <ids>               GameDate descending (ties in ID order)
  undated <ids>                         ids descending
Player and event names are single-line fields in the library: each run of line breaks and blanks
is one space. Names are printed as latin-1 text of their bytes with backslash, tab, CR and LF
escaped as \\, \t, \r and \n; ids are comma-separated.
"""
import os
import re
import sys

DATE = re.compile(rb'(\d{4})-(\d{1,2})-(\d{1,2})(?!\d)')
SPACE_RUN = re.compile(rb'[ \t\n\v\f\r]+')


def root_properties(data):
    """The properties of the first node of the first game tree: ident -> first value."""
    props = {}
    at = data.index(b'(')
    at = data.index(b';', at) + 1
    while at < len(data):
        c = data[at:at + 1]
        if c in (b';', b'(', b')'):
            break
        if not c.isalpha():
            at += 1
            continue
        start = at
        while at < len(data) and data[at:at + 1].isalpha():
            at += 1
        ident = bytes(ch for ch in data[start:at] if 65 <= ch <= 90)
        values = []
        while True:
            while at < len(data) and data[at:at + 1].isspace():
                at += 1
            if data[at:at + 1] != b'[':
                break
            at += 1
            value = bytearray()
            while data[at:at + 1] != b']':
                if data[at:at + 1] == b'\\':
                    at += 1
                    if data[at:at + 1] in (b'\n', b'\r'):  # soft line break
                        at += 1
                        continue
                value += data[at:at + 1]
                at += 1
            at += 1
            # Line ends in a value read as one LF, whatever the file used.
            values.append(re.sub(rb'\r\n|\n\r|\r', b'\n', bytes(value)))
        if ident not in props and values:
            props[ident] = values[0]
    return props


def single_line(text):
    return SPACE_RUN.sub(b' ', text)


def result_type(re_text):
    text = re_text.strip()
    upper = text.upper()
    if text == b'0' or upper == b'DRAW':
        return 0
    if upper.startswith(b'W+'):
        return 2
    if upper.startswith(b'B+'):
        return 1
    return -1


def game_date(dt):
    m = DATE.match(dt)
    if not m:
        return b''
    return b'%s-%02d-%02d' % (m.group(1), int(m.group(2)), int(m.group(3)))


def name_text(name):
    text = name.decode('latin-1')
    return text.replace('\\', '\\\\').replace('\t', '\\t').replace('\r', '\\r').replace('\n', '\\n')


def ids_text(ids):
    return ','.join(str(i) for i in ids)


def main(folder):
    names = sorted(n for n in os.listdir(folder.encode()) if n.endswith(b'.sgf') or n.endswith(b'.mgt'))
    games = []
    for number, name in enumerate(names, 1):
        with open(os.path.join(folder.encode(), name), 'rb') as f:
            p = root_properties(f.read())
        games.append((number, single_line(p.get(b'PB', b'')), single_line(p.get(b'PW', b'')),
                      result_type(p.get(b'RE', b'')), single_line(p.get(b'EV', b'')), game_date(p.get(b'DT', b''))))

    same = lambda a, b: a.lower() == b.lower()  # bytes: ASCII letters only, as the database compares
    out = []
    players = sorted({g[1] for g in games} | {g[2] for g in games} - {b''})
    black_filters = {0: None, 1: 1, 2: 0, 3: 2, 4: -1}
    white_filters = {0: None, 1: 2, 2: 0, 3: 1, 4: -1}
    for name in players:
        for side in (1, 2, 0):
            for flt in range(5):
                ids = []
                for g in games:
                    as_black = same(g[1], name) and black_filters[flt] in (None, g[3])
                    as_white = same(g[2], name) and white_filters[flt] in (None, g[3])
                    if (side == 1 and as_black) or (side == 2 and as_white) or (side == 0 and (as_black or as_white)):
                        ids.append(g[0])
                out.append('player\t%d\t%d\t%s\t%s' % (side, flt, name_text(name), ids_text(ids)))
    # One line per event as the database tells events apart: without regard to case.
    for event in sorted({g[4].lower() for g in games}):
        ids = [g[0] for g in games if same(g[4], event)]
        out.append('event\t%s\t%s' % (name_text(event), ids_text(ids)))
    for first, last in ((b'1985-01-01', b'1985-12-31'), (b'1962-01-01', b'1962-12-31')):
        dated = sorted((g for g in games if first <= g[5] <= last), key=lambda g: g[5], reverse=True)
        out.append('dated\t%s\t%s\t%s' % (first.decode(), last.decode(), ids_text(g[0] for g in dated)))
    out.append('undated\t%s' % ids_text(sorted((g[0] for g in games if not g[5]), reverse=True)))
    sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('latin-1'))


if __name__ == '__main__':
    main(sys.argv[1])
