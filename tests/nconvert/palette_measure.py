#!/usr/bin/env python3
"""Measures for the paletted outputs, on raw RGB files of WIDTH x HEIGHT.

  palette_measure.py colours RAW                 number of distinct colours
  palette_measure.py psnr REFERENCE RAW          PSNR in dB against the reference
  palette_measure.py blurred REFERENCE RAW W H   mean absolute error of 4x4 block
                                                 averages (what the eye sees of a
                                                 dithered image)
  palette_measure.py pil PCX RAW                 decodes PCX with Pillow into RGB
  palette_measure.py png RAW W H PNG             RGB to PNG (for pngquant)
  palette_measure.py unpng PNG RAW               PNG (paletted too) to RGB
"""
import math
import sys


def read(path):
    return open(path, "rb").read()


def colours(raw):
    return len({raw[i:i + 3] for i in range(0, len(raw), 3)})


def psnr(reference, raw):
    if len(reference) != len(raw):
        sys.exit("psnr: sizes differ")
    squares = sum((a - b) * (a - b) for a, b in zip(reference, raw))
    if squares == 0:
        return math.inf
    return 10 * math.log10(255 * 255 * len(raw) / squares)


def blocks(raw, width, height, size=4):
    out = []
    for by in range(0, height - size + 1, size):
        for bx in range(0, width - size + 1, size):
            for channel in range(3):
                total = sum(raw[3 * ((by + y) * width + bx + x) + channel]
                            for y in range(size) for x in range(size))
                out.append(total / (size * size))
    return out


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "colours":
        print(colours(read(args[0])))
    elif command == "psnr":
        print(f"{psnr(read(args[0]), read(args[1])):.3f}")
    elif command == "blurred":
        width, height = int(args[2]), int(args[3])
        a = blocks(read(args[0]), width, height)
        b = blocks(read(args[1]), width, height)
        print(f"{sum(abs(x - y) for x, y in zip(a, b)) / len(a):.4f}")
    elif command in ("pil", "unpng"):
        from PIL import Image
        with Image.open(args[0]) as image:
            open(args[1], "wb").write(image.convert("RGB").tobytes())
    elif command == "png":
        from PIL import Image
        Image.frombytes("RGB", (int(args[1]), int(args[2])), read(args[0])).save(args[3])
    else:
        sys.exit(__doc__)


main()
