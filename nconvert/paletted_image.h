// A paletted PCX needs the whole image before its first row: the rows are
// gathered here, then the palette is chosen and the file written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "failure.h"
#include "pcx_writer.h"

struct PalettedImage {
    int width = 0;
    int height = 0;
    int channels = 0; // of the rows handed in: 3 (RGB) or 1 (grey)
    int rows = 0;     // handed in so far
    uint8_t* pixels = nullptr;
};

// Room for width x height pixels; fails through `failure` when that would
// take more than `memory_budget` bytes (with the palette's working memory).
void paletted_image_init(PalettedImage& image, int width, int height, int channels,
                         uint64_t memory_budget, Failure& failure);

void paletted_image_add_row(PalettedImage& image, const uint8_t* row);

// Chooses at most `colours` (256 or 16) colours, exactly the image's own when
// it has no more, and writes the PCX file of `layout` (size, compression,
// resolution) through `writer`; `packed`: 16 colours as one plane of 4 bits.
void paletted_image_write(PalettedImage& image, int colours, bool dither, bool packed,
                          PcxImage layout,
                          PcxWriter& writer, int fd, const char* path, Failure& failure);

void paletted_image_free(PalettedImage& image);
