#!/usr/bin/env python3
"""Structural check of a PCX file written by nconvert.

Usage: pcx_check.py FILE WIDTH HEIGHT PLANES ENCODING DPI

Checks every header field, decodes the image data itself (so a run that
spills over a plane line, a zero-length run or trailing bytes are caught),
that padding bytes are zero and that a greyscale file ends with its palette.
"""
import struct
import sys


def fail(message):
    sys.exit(f"pcx_check: {sys.argv[1]}: {message}")


def check_header(data, width, height, planes, encoding, dpi):
    if len(data) < 128:
        fail("shorter than a header")
    (maker, version, enc, bits, xmin, ymin, xmax, ymax, hdpi, vdpi) = struct.unpack_from(
        "<4B6H", data, 0)
    nplanes = data[65]
    bpl, palinfo, hscreen, vscreen = struct.unpack_from("<4H", data, 66)
    expected = {
        "manufacturer": (maker, 10), "version": (version, 5), "encoding": (enc, encoding),
        "bits": (bits, 8), "xmin": (xmin, 0), "ymin": (ymin, 0), "xmax": (xmax, width - 1),
        "ymax": (ymax, height - 1), "hdpi": (hdpi, dpi), "vdpi": (vdpi, dpi),
        "planes": (nplanes, planes), "bytes per line": (bpl, (width + 1) // 2 * 2),
        "palette info": (palinfo, 2 if planes == 1 else 1), "hscreen": (hscreen, 0),
        "vscreen": (vscreen, 0), "reserved": (data[64], 0),
    }
    for name, (got, want) in expected.items():
        if got != want:
            fail(f"header {name} is {got}, expected {want}")
    if any(data[16:64]) or any(data[74:128]):
        fail("EGA palette or filler not zero")
    return bpl


def decode_line(data, pos, size, rle):
    """Decodes one plane line starting at pos; returns (bytes, next pos)."""
    if not rle:
        return data[pos:pos + size], pos + size
    line = bytearray()
    while len(line) < size:
        if pos >= len(data):
            fail("image data ends early")
        byte = data[pos]
        if byte >= 0xC0:
            count = byte & 0x3F
            if count == 0:
                fail(f"zero-length run at offset {pos}")
            if len(line) + count > size:
                fail(f"run at offset {pos} crosses a plane line")
            line += bytes([data[pos + 1]]) * count
            pos += 2
        else:
            line.append(byte)
            pos += 1
    return bytes(line), pos


def main():
    path = sys.argv[1]
    width, height, planes, encoding, dpi = map(int, sys.argv[2:7])
    data = open(path, "rb").read()
    bpl = check_header(data, width, height, planes, encoding, dpi)
    pos = 128
    for _ in range(height * planes):
        line, pos = decode_line(data, pos, bpl, encoding == 1)
        if len(line) != bpl:
            fail("image data ends early")
        if bpl != width and line[-1] != 0:
            fail("padding byte not zero")
    tail = data[pos:]
    want_tail = b"\x0c" + bytes(v for i in range(256) for v in (i, i, i)) if planes == 1 else b""
    if tail != want_tail:
        fail(f"{len(tail)} bytes after the image data do not match the expected palette")


main()
