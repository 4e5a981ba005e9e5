#!/usr/bin/env python3
"""What the grey and black-and-white modes of nconvert should give.

Usage:
  grey_reference.py luma  WIDTH HEIGHT RGB.raw GREY.raw MAX_DIFF
      GREY.raw (the converter's -gray pixels) against the luma of RGB.raw
      (0.299 R + 0.587 G + 0.114 B): fails when a pixel is off by more
      than MAX_DIFF, or all are by more than half a level on average. (The
      converter keeps the JPEG's own luma; the decoded RGB differs from it by
      rounding, clamping and, with subsampled colour, its interpolation.)
  grey_reference.py grey WIDTH HEIGHT RGB.raw OUT.raw
      Writes the luma of an exact (lossless) RGB.raw, 0.299 R + 0.587 G +
      0.114 B rounded to the nearest level, halves up: what -gray must give
      for a lossless colour page.
  grey_reference.py mono   WIDTH HEIGHT GREY.raw OUT.raw
  grey_reference.py dither WIDTH HEIGHT GREY.raw OUT.raw
      Writes the expected 1-bit image, one byte a pixel (0 black, 255 white):
      cut at 128, or Floyd-Steinberg error diffusion (errors kept in 16ths,
      rounded to the nearest level, halves up; rows left to right).
  grey_reference.py tone WIDTH HEIGHT GREY.raw BW.raw MAX_DIFF
      Fails unless every 8-pixel-wide column strip of the 1-bit image BW.raw
      is, on average, within MAX_DIFF levels of the same strip of GREY.raw.
"""
import sys


def read(path, size):
    data = open(path, "rb").read()
    if len(data) != size:
        sys.exit(f"grey_reference: {path} holds {len(data)} bytes, expected {size}")
    return data


def luma(width, height, rgb_path, grey_path, max_diff):
    rgb = read(rgb_path, width * height * 3)
    grey = read(grey_path, width * height)
    total = 0
    for i in range(width * height):
        r, g, b = rgb[3 * i:3 * i + 3]
        want = 0.299 * r + 0.587 * g + 0.114 * b
        diff = abs(grey[i] - want)
        total += diff
        if diff > max_diff:
            sys.exit(f"grey_reference: pixel {i % width},{i // width} is {grey[i]}, "
                     f"luma {want:.1f}")
    if total / (width * height) > 0.5:
        sys.exit(f"grey_reference: off by {total / (width * height):.2f} on average")


def grey_of(width, height, rgb):
    out = bytearray()
    for i in range(width * height):
        r, g, b = rgb[3 * i:3 * i + 3]
        out.append((299 * r + 587 * g + 114 * b + 500) // 1000)  # exact, halves up
    return bytes(out)


def mono(width, height, grey):
    return bytes(255 if v >= 128 else 0 for v in grey)


def dither(width, height, grey):
    out = bytearray()
    arriving = [0] * (width + 2)  # index x + 1, in 16ths of a level
    for y in range(height):
        below = [0] * (width + 2)
        right = 0
        for x in range(width):
            value = grey[y * width + x] + ((arriving[x + 1] + right + 8) >> 4)
            white = value >= 128
            error = value - (255 if white else 0)
            right = 7 * error
            below[x] += 3 * error
            below[x + 1] += 5 * error
            below[x + 2] += error
            out.append(255 if white else 0)
        arriving = below
    return bytes(out)


def tone(width, height, grey, bw, max_diff):
    for left in range(0, width - 7, 8):
        def mean(data):
            return sum(data[y * width + x] for y in range(height)
                       for x in range(left, left + 8)) / (8 * height)
        if abs(mean(grey) - mean(bw)) > max_diff:
            sys.exit(f"grey_reference: columns {left}-{left + 7}: grey {mean(grey):.1f}, "
                     f"black and white {mean(bw):.1f}")


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    job, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    if job == "luma":
        luma(width, height, sys.argv[4], sys.argv[5], float(sys.argv[6]))
    elif job == "grey":
        rgb = read(sys.argv[4], width * height * 3)
        open(sys.argv[5], "wb").write(grey_of(width, height, rgb))
    elif job in ("mono", "dither"):
        grey = read(sys.argv[4], width * height)
        make = mono if job == "mono" else dither
        open(sys.argv[5], "wb").write(make(width, height, grey))
    elif job == "tone":
        tone(width, height, read(sys.argv[4], width * height),
             read(sys.argv[5], width * height), float(sys.argv[6]))
    else:
        sys.exit(__doc__)


main()
