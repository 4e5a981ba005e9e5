#!/usr/bin/env python3
"""Draws the Rastrelle application icon: a white page with a folded corner
carrying a raster of blue squares, darker towards the lower right.

Writes into resources/icons/:
  rastrelle.ico             32, 16, 48 and 64 pixels, in that order
  rastrelle-N.png           N = 16, 32, 48, 64, 128, 256 for the icon theme

    python3 tools/make-icons.py

The picture is laid out anew for every size so that its straight edges
fall on whole pixels; each pixel is sampled several times, which smooths
the diagonal of the folded corner.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from icofile import ico_bytes, png_bytes  # noqa: E402

ICO_SIZES = (32, 16, 48, 64)
PNG_SIZES = (16, 32, 48, 64, 128, 256)
SAMPLES = 8

OUTLINE = (34, 62, 112)
FOLD = (176, 200, 232)
PAPER = (255, 255, 255)


def px(value):
    """Nearest whole pixel (halves round up)."""
    return int(value + 0.5)


def inside(poly, x, y):
    """Even-odd test of point x, y against a polygon."""
    result = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            if x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                result = not result
    return result


def edge_distance(poly, x, y):
    best = 1e9
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - (x1 + t * dx), y - (y1 + t * dy)))
    return best


class Picture:
    """The icon laid out for one size, in pixels.  Straight edges fall on
    pixel boundaries so that even the 16 pixel icon stays crisp; only the
    diagonal of the folded corner is smoothed."""

    def __init__(self, size):
        left, top = px(0.15 * size), px(0.04 * size)
        right, bottom = size - left, size - top
        width = right - left
        self.line = max(1, px(size / 32))
        fold = px(0.28 * width)
        self.page = [(left, top), (right - fold, top), (right, top + fold),
                     (right, bottom), (left, bottom)]
        self.fold = [(right - fold, top), (right - fold, top + fold), (right, top + fold)]
        # the raster: 3 x 3 squares on the smallest icon, 4 x 4 otherwise
        count = 3 if size <= 16 else 4
        inner = width - 2 * self.line
        margin = max(1, px(inner * 0.12))
        gap = self.line
        cell = (inner - 2 * margin - (count - 1) * gap) // count
        span = count * cell + (count - 1) * gap
        offset = (inner - span) // 2
        x0 = left + self.line + offset
        y0 = bottom - self.line - offset - span
        self.cells = []
        for r in range(count):
            for c in range(count):
                t = (r + c) / (2 * (count - 1))
                colour = (px(150 - 114 * t), px(184 - 100 * t), px(238 - 58 * t))
                cx, cy = x0 + c * (cell + gap), y0 + r * (cell + gap)
                self.cells.append((cx, cy, cx + cell, cy + cell, colour))

    def colour_at(self, x, y):
        """Colour (r, g, b) at pixel position x, y, or None for transparent."""
        if not inside(self.page, x, y):
            return None
        if edge_distance(self.page, x, y) < self.line:
            return OUTLINE
        if inside(self.fold, x, y):
            if edge_distance(self.fold, x, y) < self.line * 0.8:
                return OUTLINE
            return FOLD
        for x0, y0, x1, y1, colour in self.cells:
            if x0 <= x < x1 and y0 <= y < y1:
                return colour
        return PAPER


def render(size):
    picture = Picture(size)
    samples = SAMPLES if size <= 64 else 4
    pixels = []
    for py in range(size):
        row = []
        for px_ in range(size):
            r = g = b = hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = picture.colour_at(px_ + (sx + 0.5) / samples, py + (sy + 0.5) / samples)
                    if c is not None:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                        hits += 1
            if hits == 0:
                row.append((0, 0, 0, 0))
            else:
                alpha = px(255 * hits / (samples * samples))
                row.append((px(r / hits), px(g / hits), px(b / hits), alpha))
        pixels.append(row)
    return pixels


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'icons')
    os.makedirs(out, exist_ok=True)
    drawn = {size: render(size) for size in sorted(set(ICO_SIZES + PNG_SIZES))}
    with open(os.path.join(out, 'rastrelle.ico'), 'wb') as f:
        f.write(ico_bytes([drawn[s] for s in ICO_SIZES]))
    for size in PNG_SIZES:
        with open(os.path.join(out, 'rastrelle-%d.png' % size), 'wb') as f:
            f.write(png_bytes(drawn[size]))


if __name__ == '__main__':
    main()
