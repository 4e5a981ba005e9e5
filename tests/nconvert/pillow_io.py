#!/usr/bin/env python3
"""Pillow, one of the independent readers of the paletted outputs, reads and writes RGB.

  pillow_io.py pil PCX RAW...       decodes PCX files (any kind) into raw RGB, each into
                                    the RAW after it
  pillow_io.py png RAW W H PNG      raw RGB to PNG (for pngquant)
  pillow_io.py unpng PNG RAW...     PNG (paletted too) to raw RGB

(palette_measure measures the raw files.)
"""
import sys

from PIL import Image


def main():
    command, args = sys.argv[1] if len(sys.argv) > 1 else "", sys.argv[2:]
    if command in ("pil", "unpng") and args and len(args) % 2 == 0:
        for source, target in zip(args[::2], args[1::2]):
            with Image.open(source) as image:
                open(target, "wb").write(image.convert("RGB").tobytes())
    elif command == "png" and len(args) == 4:
        pixels = open(args[0], "rb").read()
        Image.frombytes("RGB", (int(args[1]), int(args[2])), pixels).save(args[3])
    else:
        sys.exit(__doc__)


main()
