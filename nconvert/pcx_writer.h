// Writes a PCX file row by row through a large buffer onto a file descriptor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bilevel.h"
#include "failure.h"
#include "pcx_format.h"

struct PcxWriter {
    int fd = -1;
    const char* path = nullptr; // for messages
    Failure* failure = nullptr;
    PcxImage image{};
    int bytes_per_line = 0;
    uint8_t* planes = nullptr; // one scanline split into planes (or packed into bits), padded
    Bilevel bilevel;
    uint8_t* buffer = nullptr;
    size_t used = 0;
    size_t capacity = 0;
};

// Writes the header; fails through `failure`. `dither` and `threshold`
// choose how grey becomes one bit a pixel when image.bits is 1 (and no palette).
void pcx_writer_begin(PcxWriter& writer, int fd, const char* path, const PcxImage& image,
                      bool dither, int threshold, Failure& failure);

// Adds one scanline of image.width pixels: RGB bytes for 3 planes, grey
// bytes for 1 plane (of 8 bits or of 1 bit), palette indices with a palette.
void pcx_writer_row(PcxWriter& writer, const uint8_t* pixels);

// Appends the 256-colour (or grey) palette if needed and flushes everything to the descriptor.
void pcx_writer_end(PcxWriter& writer);

void pcx_writer_release(PcxWriter& writer);
