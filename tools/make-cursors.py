#!/usr/bin/env python3
"""Draws the two small pictures Rastrelle lays beside its executable:

  appfiles/HAND-M.CUR  the pointing-hand mouse cursor, hotspot at the fingertip
  appfiles/drag.ico    the "move this row up or down" picture

Both are 32 x 32, written as 32-bit BGRA bitmaps with an AND mask, which
every Windows version and Qt's icon reader understand.

    python3 tools/make-cursors.py [--preview FOLDER]

--preview also writes enlarged PNGs of both to FOLDER for a quick look.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from icofile import from_art, ico_bytes, png_bytes  # noqa: E402

# '.' transparent, '#' black outline, '-' white, ':' light grey shade
HAND = [
    ".........###....................",
    "........#---#...................",
    "........#---#...................",
    "........#---#...................",
    "........#---#...................",
    "........#---#...................",
    "........#---#...................",
    "........#---####................",
    "........#---#---####............",
    "........#---#---#---####........",
    "........#---#---#---#---#.......",
    "........#---#---#---#---##......",
    "..###...#---#---#---#---#-#.....",
    ".#---#..#---:---:---:---:-#.....",
    ".#----#.#-----------------#.....",
    "..#----##-----------------#.....",
    "...#----#-----------------#.....",
    "....#---#-----------------#.....",
    ".....#--#-----------------#.....",
    "......#-------------------#.....",
    ".......#-----------------#......",
    "........#---------------:#......",
    ".........#-------------:#.......",
    "..........#-----------:#........",
    "..........#-----------:#........",
    "..........#-----------:#........",
    "..........##############........",
    "..........#::::::::::::#........",
    "..........##############........",
    "................................",
    "................................",
    "................................",
]
HAND_HOTSPOT = (10, 0)      # the top of the index finger

# '.' transparent, '#' dark outline, 'b' row blue, 'l' light blue,
# 'a' arrow green, 'w' white
DRAG = [
    "................................",
    "...............##...............",
    "..............#aa#..............",
    ".............#aaaa#.............",
    "............#aaaaaa#............",
    "...........#aaaaaaaa#...........",
    "..........#aaaaaaaaaa#..........",
    ".........######aa######.........",
    "..............#aa#..............",
    "..............#aa#..............",
    "..............####..............",
    "................................",
    "..##########################....",
    "..#llllllllllllllllllllllll#....",
    "..#lbbbbbbbbbbbbbbbbbbbbbbl#....",
    "..#lbwwwwwwbbwwwwwwwwwwwwbl#....",
    "..#lbbbbbbbbbbbbbbbbbbbbbbl#....",
    "..#lbwwwwwwbbwwwwwwwwbbbbbl#....",
    "..#lbbbbbbbbbbbbbbbbbbbbbbl#....",
    "..#llllllllllllllllllllllll#....",
    "..##########################....",
    "................................",
    "..............####..............",
    "..............#aa#..............",
    "..............#aa#..............",
    ".........######aa######.........",
    "..........#aaaaaaaaaa#..........",
    "...........#aaaaaaaa#...........",
    "............#aaaaaa#............",
    ".............#aaaa#.............",
    "..............#aa#..............",
    "...............##...............",
]

CLEAR = (0, 0, 0, 0)
HAND_COLOURS = {'.': CLEAR, '#': (0, 0, 0, 255), '-': (255, 255, 255, 255),
                ':': (192, 192, 192, 255)}
DRAG_COLOURS = {'.': CLEAR, '#': (28, 52, 96, 255), 'b': (66, 120, 200, 255),
                'l': (170, 200, 240, 255), 'w': (245, 248, 255, 255),
                'a': (46, 160, 90, 255)}


def enlarge(pixels, factor):
    out = []
    for row in pixels:
        wide = [px for px in row for _ in range(factor)]
        out.extend([list(wide) for _ in range(factor)])
    return out


def main(argv):
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'appfiles')
    hand = from_art(HAND, HAND_COLOURS)
    drag = from_art(DRAG, DRAG_COLOURS)
    assert len(hand) == 32 and len(drag) == 32
    assert HAND[HAND_HOTSPOT[1]][HAND_HOTSPOT[0]] == '#', 'hotspot must sit on the fingertip'
    with open(os.path.join(root, 'HAND-M.CUR'), 'wb') as f:
        f.write(ico_bytes([hand], hotspots=[HAND_HOTSPOT]))
    with open(os.path.join(root, 'drag.ico'), 'wb') as f:
        f.write(ico_bytes([drag]))
    if len(argv) == 3 and argv[1] == '--preview':
        os.makedirs(argv[2], exist_ok=True)
        for name, px in (('hand', hand), ('drag', drag)):
            with open(os.path.join(argv[2], name + '.png'), 'wb') as f:
                f.write(png_bytes(enlarge(px, 8)))


if __name__ == '__main__':
    main(sys.argv)
