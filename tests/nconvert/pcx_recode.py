#!/usr/bin/env python3
"""Writes 24-bit PCX files coded in ways other writers code them, from a binary PPM.

Usage: pcx_recode.py cross|pad|empty IN.ppm OUT.pcx

cross: each scanline's three plane lines coded as one stream, so that runs reach from one
       plane line into the next (some writers do so; readers accept it).
pad:   each plane line coded on its own, its padding byte (odd widths) 0xFF, not 0.
empty: a header whose last column comes before its first: no pixels.
"""
import struct
import sys


def read_ppm(path):
    data = open(path, "rb").read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit("pcx_recode: only binary PPM with maxval 255")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + 3 * width * height]


def rle(data):
    out = bytearray()
    i = 0
    while i < len(data):
        run = 1
        while i + run < len(data) and run < 63 and data[i + run] == data[i]:
            run += 1
        if run > 1 or data[i] >= 0xC0:
            out += bytes([0xC0 | run, data[i]])
        else:
            out.append(data[i])
        i += run
    return out


def header(width, height, bpl):
    head = struct.pack("<4B6H", 10, 5, 1, 8, 0, 0, width - 1, height - 1, 72, 72)
    head += bytes(48) + bytes([0, 3]) + struct.pack("<2H", bpl, 1)
    return head + bytes(128 - len(head))


def main():
    mode, source, target = sys.argv[1:4]
    width, height, pixels = read_ppm(source)
    bpl = (width + 1) // 2 * 2
    if mode == "empty":
        head = bytearray(header(width, height, bpl))
        struct.pack_into("<H", head, 4, 5)  # first column 5, last column 2
        struct.pack_into("<H", head, 8, 2)
        open(target, "wb").write(bytes(head))
        return
    pad = b"\xff" if mode == "pad" else b"\x00"
    if mode == "pad" and width % 2 == 0:
        sys.exit("pcx_recode: pad needs an odd width")
    body = bytearray()
    for y in range(height):
        row = pixels[3 * width * y:3 * width * (y + 1)]
        planes = [bytes(row[p::3]) + pad * (bpl - width) for p in range(3)]
        if mode == "cross":
            body += rle(b"".join(planes))
        else:
            for plane in planes:
                body += rle(plane)
    open(target, "wb").write(header(width, height, bpl) + bytes(body))


main()
