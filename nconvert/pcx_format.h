// The PCX (version 5) byte layout: the 128-byte header and the run-length code.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kPcxHeaderSize = 128;

struct PcxImage {
    int width;
    int height;
    // 1 plane of 8 bits: grey with a 256-level palette at the end;
    // 3 planes of 8 bits: 24-bit colour;
    // 1 plane of 1 bit: black (0) and white (1) from the header's palette;
    // with `palette`: 1 plane of 8 bits indexes 256 colours (palette at the
    // end), 4 planes of 1 bit index 16 (bit n of the index in plane n,
    // palette in the header).
    int planes;
    int bits;
    bool rle;
    int dpi_x;
    int dpi_y;
    const uint8_t* palette = nullptr; // RGB triples, 256 or 16 of them
    // 1 plane of 1 bit: bit 1 is black and 0 white, the header's palette saying so.
    bool inverted = false;
};

// Each plane line holds this many bytes: the bits of a row rounded up to
// whole bytes, and that rounded up to even.
inline int pcx_bytes_per_line(const PcxImage& image) {
    const int bytes = (image.width * image.bits + 7) / 8;
    return (bytes + 1) & ~1;
}

void pcx_header(const PcxImage& image, uint8_t out[kPcxHeaderSize]);

// Run-length codes one plane line of `size` bytes into `out`, which must
// have room for 2 * size bytes; returns the number of bytes written.
size_t pcx_rle_line(const uint8_t* line, size_t size, uint8_t* out);
