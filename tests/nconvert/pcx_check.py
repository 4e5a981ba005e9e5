#!/usr/bin/env python3
"""Structural check of a PCX file written by nconvert.

Usage: pcx_check.py FILE WIDTH HEIGHT KIND ENCODING DPI [--pixels OUT]

KIND is rgb (three 8-bit planes), gray (one 8-bit plane and a 256-level
palette at the end) or mono (one 1-bit plane, black and white in the
header's palette). DPI is one number for both directions or XxY.

Checks every header field, decodes the image data itself (so a run that
spills over a plane line, a zero-length run or trailing bytes are caught),
that padding is zero (white, all bits 1, for mono) and that a grey file ends
with its palette. With
--pixels, writes the decoded image to OUT: RGB bytes, grey bytes, or for
mono one byte a pixel, 0 for black and 255 for white.
"""
import struct
import sys

KINDS = {  # planes, bits per pixel, palette info
    "rgb": (3, 8, 1),
    "gray": (1, 8, 2),
    "mono": (1, 1, 1),
}


def fail(message):
    sys.exit(f"pcx_check: {sys.argv[1]}: {message}")


def bytes_per_line(width, bits):
    return ((width * bits + 7) // 8 + 1) // 2 * 2


def check_header(data, width, height, kind, encoding, dpi_x, dpi_y):
    if len(data) < 128:
        fail("shorter than a header")
    planes, bits, palette_info = KINDS[kind]
    (maker, version, enc, got_bits, xmin, ymin, xmax, ymax, hdpi, vdpi) = struct.unpack_from(
        "<4B6H", data, 0)
    nplanes = data[65]
    bpl, palinfo, hscreen, vscreen = struct.unpack_from("<4H", data, 66)
    expected = {
        "manufacturer": (maker, 10), "version": (version, 5), "encoding": (enc, encoding),
        "bits": (got_bits, bits), "xmin": (xmin, 0), "ymin": (ymin, 0), "xmax": (xmax, width - 1),
        "ymax": (ymax, height - 1), "hdpi": (hdpi, dpi_x), "vdpi": (vdpi, dpi_y),
        "planes": (nplanes, planes), "bytes per line": (bpl, bytes_per_line(width, bits)),
        "palette info": (palinfo, palette_info), "hscreen": (hscreen, 0),
        "vscreen": (vscreen, 0), "reserved": (data[64], 0),
    }
    for name, (got, want) in expected.items():
        if got != want:
            fail(f"header {name} is {got}, expected {want}")
    ega = data[16:64]
    want_ega = bytes(3) + b"\xff" * 3 + bytes(42) if kind == "mono" else bytes(48)
    if ega != want_ega:
        fail(f"16-colour palette is {ega.hex()}, expected {want_ega.hex()}")
    if any(data[74:128]):
        fail("filler not zero")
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
            if pos + 1 >= len(data):
                fail("image data ends early")
            line += bytes([data[pos + 1]]) * count
            pos += 2
        else:
            line.append(byte)
            pos += 1
    return bytes(line), pos


def check_padding(line, width, bits):
    """8-bit lines are padded with 0; 1-bit lines with 1 bits (white), every bit after the
    last pixel, so that readers that paint the padding paint no black column."""
    used_bits = width * bits
    fill = 0xFF if bits == 1 else 0
    if any(b != fill for b in line[(used_bits + 7) // 8:]):
        fail(f"padding byte not {fill:#04x}")
    mask = 0xFF >> (used_bits % 8)
    if used_bits % 8 and line[used_bits // 8] & mask != (mask if bits == 1 else 0):
        fail(f"padding bits not {'1' if bits == 1 else '0'}")


def pixels_of(lines, width, kind):
    """The decoded rows of one image line (one line per plane) as output bytes."""
    if kind == "gray":
        return lines[0][:width]
    if kind == "rgb":
        return bytes(lines[p][x] for x in range(width) for p in range(3))
    row = lines[0]
    return bytes(255 if row[x // 8] >> (7 - x % 8) & 1 else 0 for x in range(width))


def main():
    args = sys.argv[1:]
    out = None
    if len(args) == 8 and args[6] == "--pixels":
        out = args[7]
        args = args[:6]
    if len(args) != 6 or args[3] not in KINDS:
        sys.exit(__doc__)
    path, kind = args[0], args[3]
    width, height, encoding = int(args[1]), int(args[2]), int(args[4])
    dpi_x, _, dpi_y = args[5].partition("x")
    dpi_x = int(dpi_x)
    dpi_y = int(dpi_y) if dpi_y else dpi_x
    planes, bits, _ = KINDS[kind]
    data = open(path, "rb").read()
    bpl = check_header(data, width, height, kind, encoding, dpi_x, dpi_y)
    pos = 128
    pixels = bytearray()
    for _ in range(height):
        lines = []
        for _ in range(planes):
            line, pos = decode_line(data, pos, bpl, encoding == 1)
            if len(line) != bpl:
                fail("image data ends early")
            check_padding(line, width, bits)
            lines.append(line)
        if out:
            pixels += pixels_of(lines, width, kind)
    tail = data[pos:]
    want_tail = b"\x0c" + bytes(v for i in range(256) for v in (i, i, i)) if kind == "gray" else b""
    if tail != want_tail:
        fail(f"{len(tail)} bytes after the image data do not match the expected palette")
    if out:
        open(out, "wb").write(pixels)


main()
