#!/usr/bin/env python3
"""Makes damaged or deceptive JPEG files from a good one.

Usage:
  jpeg_edit.py bad-huffman IN OUT
      Overwrites 8 bytes half way through the first scan's data with four
      stuffed 0xFF bytes: 32 one-bits, which no Huffman table holds.
  jpeg_edit.py size IN OUT WIDTH HEIGHT
      Changes the image size in the frame header, leaving the data as it is.
"""
import struct
import sys

SOF_MARKERS = {0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF}


def segments(data):
    """Yields (marker, offset of the marker, offset after the segment) up to the first scan."""
    pos = 2
    while pos + 4 <= len(data):
        if data[pos] != 0xFF:
            sys.exit("jpeg_edit: no marker where one belongs")
        marker = data[pos + 1]
        length = struct.unpack_from(">H", data, pos + 2)[0]
        yield marker, pos, pos + 2 + length
        if marker == 0xDA:
            return
        pos += 2 + length


def bad_huffman(data):
    for marker, _, end in segments(data):
        if marker == 0xDA:
            scan_end = data.index(b"\xff\xd9", end)  # good enough for one-scan files
            middle = (end + scan_end) // 2
            while data[middle - 1] == 0xFF:  # do not split a stuffed byte
                middle += 1
            data[middle:middle + 8] = b"\xff\x00" * 4
            return data
    sys.exit("jpeg_edit: no scan")


def resize(data, width, height):
    for marker, start, _ in segments(data):
        if marker in SOF_MARKERS:
            struct.pack_into(">HH", data, start + 5, height, width)
            return data
    sys.exit("jpeg_edit: no frame header")


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    job, source, target = sys.argv[1:4]
    data = bytearray(open(source, "rb").read())
    if job == "bad-huffman":
        data = bad_huffman(data)
    elif job == "size" and len(sys.argv) == 6:
        data = resize(data, int(sys.argv[4]), int(sys.argv[5]))
    else:
        sys.exit(__doc__)
    open(target, "wb").write(data)


main()
