"""Writers for the small image formats the Rastrelle artwork needs.

Pixels are given as rows (top row first) of (r, g, b, a) tuples, 0..255.
Only the standard library is used, so the tools run on a bare python3.
"""

import struct
import zlib


def _bmp_entry(pixels):
    """The image data of one .ico/.cur entry: a BITMAPINFOHEADER with doubled
    height, the colour pixels as 32-bit BGRA rows from the bottom up, then the
    1-bit AND mask (1 = transparent), also from the bottom up, each row padded
    to a multiple of four bytes."""
    height = len(pixels)
    width = len(pixels[0])
    xor = bytearray()
    for row in reversed(pixels):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_stride = ((width + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 32, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def ico_bytes(images, hotspots=None):
    """An icon file (hotspots None) or a cursor file (one (x, y) per image)."""
    kind = 1 if hotspots is None else 2
    out = bytearray(struct.pack('<HHH', 0, kind, len(images)))
    blobs = [_bmp_entry(img) for img in images]
    offset = 6 + 16 * len(images)
    for i, (img, blob) in enumerate(zip(images, blobs)):
        width, height = len(img[0]), len(img)
        if hotspots is None:
            field1, field2 = 1, 32          # colour planes, bits per pixel
        else:
            field1, field2 = hotspots[i]    # hotspot x, y
        out += struct.pack('<BBBBHHII', width % 256, height % 256, 0, 0,
                           field1, field2, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    return bytes(out)


def png_bytes(pixels):
    """A plain 8-bit RGBA PNG."""
    height = len(pixels)
    width = len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)                        # filter type: none
        for px in row:
            raw += bytes(px)

    def chunk(tag, data):
        body = tag + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9))
            + chunk(b'IEND', b''))


def from_art(art, palette):
    """Pixels from a character drawing: one string per row, one character per
    pixel, each character looked up in palette."""
    width = len(art[0])
    for n, line in enumerate(art):
        if len(line) != width:
            raise ValueError('row %d is %d wide, expected %d' % (n, len(line), width))
    return [[palette[c] for c in line] for line in art]
