// The PCX (version 5) byte layout: the 128-byte header and the run-length code.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kPcxHeaderSize = 128;

struct PcxImage {
    int width;
    int height;
    int planes; // 1: grey with a palette at the end, 3: 24-bit colour
    bool rle;
    int dpi_x;
    int dpi_y;
};

// Each plane line holds this many bytes: the width rounded up to even.
inline int pcx_bytes_per_line(int width) {
    return (width + 1) & ~1;
}

void pcx_header(const PcxImage& image, uint8_t out[kPcxHeaderSize]);

// Run-length codes one plane line of `size` bytes into `out`, which must
// have room for 2 * size bytes; returns the number of bytes written.
size_t pcx_rle_line(const uint8_t* line, size_t size, uint8_t* out);
